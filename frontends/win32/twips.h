#pragma once
// The windows are laid out in twips, 1440 to the inch; a window's pixels are
// at its DPI (15 twips a pixel at 96 dpi).
#include <windows.h>

#include "app/design/twips_box.h"

namespace klavion::win32 {

class PixelScale {
public:
    explicit PixelScale(int dpi) : dpi_(dpi) {}

    int Dpi() const { return dpi_; }
    int ToPixels(int twips) const;
    // Whole twips, as a float: what the settings keep.
    float ToTwips(int pixels) const;
    // Twips a pixel is wide: 15 at 96 dpi, 12 at 120.
    float TwipsPerPixel() const;
    // A rectangle given in twips, in pixels.
    RECT Rect(int left, int top, int width, int height) const;
    RECT Rect(app::TwipsBox box) const { return Rect(box.left, box.top, box.width, box.height); }

private:
    int dpi_;
};

}  // namespace klavion::win32
