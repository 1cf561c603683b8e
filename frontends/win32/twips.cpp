/*
 * Converts between twips and pixels at one DPI, rounding to the nearest whole unit.
 */
#include "frontends/win32/twips.h"

#include <cmath>

namespace klavion::win32 {

namespace {

constexpr int TwipsPerInch = 1440;

}  // namespace

float PixelScale::TwipsPerPixel() const { return static_cast<float>(TwipsPerInch) / static_cast<float>(dpi_); }

int PixelScale::ToPixels(int twips) const
{
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi_ / TwipsPerInch));
}

float PixelScale::ToTwips(int pixels) const
{
    return static_cast<float>(std::lround(static_cast<double>(pixels) * TwipsPerInch / dpi_));
}

RECT PixelScale::Rect(int left, int top, int width, int height) const
{
    const int x = ToPixels(left), y = ToPixels(top);
    // Width and height are converted apart from the position, so equal sizes give equal pixels
    // wherever they lie.
    return {x, y, x + ToPixels(width), y + ToPixels(height)};
}

}  // namespace klavion::win32
