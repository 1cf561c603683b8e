#pragma once
// Window and control geometry is given in twips (1/1440 inch); the toolkit
// works in logical pixels, 15 twips each.
#include <cmath>

#include <QRect>

#include "app/design/twips_box.h"

namespace klavion::widgets {

constexpr int TwipsPerPixel = 15;

constexpr int ToPixels(int twips)
{
    // Rounds half away from zero, so -45 twips is -3 pixels.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int ToTwips(int pixels) { return pixels * TwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height)};
}

inline QRect TwipsRect(app::TwipsBox box) { return TwipsRect(box.left, box.top, box.width, box.height); }

}  // namespace klavion::widgets
