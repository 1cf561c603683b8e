#pragma once
// The windows are laid out in twips, 1440 to the inch; the screen's are
// pixels at its DPI (15 twips a pixel at 96 dpi).
#include <windows.h>

#include "app/twips_box.h"

namespace klavion::win32 {

// The screen's pixels per inch, read once.
int ScreenDpi();
int ToPixels(int twips);
// Twips a pixel is wide: 15 at 96 dpi.
float TwipsPerPixel();
float ToTwips(int pixels);
// A rectangle given in twips, in pixels.
RECT TwipsRect(int left, int top, int width, int height);
inline RECT TwipsRect(app::TwipsBox box) { return TwipsRect(box.left, box.top, box.width, box.height); }

}  // namespace klavion::win32
