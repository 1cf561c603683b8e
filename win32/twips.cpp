/*
 * Converts between twips and screen pixels, resting on the one DPI that ScreenDpi reads at its
 * first call and keeps.
 */
#include "win32/twips.h"

#include <cmath>

namespace klavion::win32 {

namespace {

constexpr int TwipsPerInch = 1440;

}  // namespace

int ScreenDpi()
{
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int found = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return found > 0 ? found : 96;
    }();
    return dpi;
}

float TwipsPerPixel()
{
    return static_cast<float>(TwipsPerInch) / static_cast<float>(ScreenDpi());
}

int ToPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) * ScreenDpi() / TwipsPerInch));
}

float ToTwips(int pixels)
{
    return static_cast<float>(std::lround(static_cast<double>(pixels) * TwipsPerInch / ScreenDpi()));
}

RECT TwipsRect(int left, int top, int width, int height)
{
    // The size is rounded apart from the position, so equal widths stay equal anywhere. At 96 dpi,
    // left 8 and width 8 give 1 and 1, a right edge of 2.
    const int x = ToPixels(left), y = ToPixels(top);
    return {x, y, x + ToPixels(width), y + ToPixels(height)};
}

}  // namespace klavion::win32
