#pragma once
// A window's outer corner in twips, as the start-up and exit sequences see
// it, over a window system that places windows on whole pixels: a corner set
// in twips reads back as it was set for as long as the window stands on the
// pixel it rounded to; once the window has been moved, its pixel position
// counts.
#include <algorithm>
#include <cmath>

namespace klavion::app {

class WindowCorner {
public:
    // `top` and `left` are where the window stands when made.
    WindowCorner(float twipsPerPixel, float top, float left)
        : twipsPerPixel_(twipsPerPixel), top_(top), left_(left) {}

    // The corner, given where the window stands now in pixels.
    float Top(int pixelTop) const { return Read(top_, pixelTop); }
    float Left(int pixelLeft) const { return Read(left_, pixelLeft); }

    // A new top (left) in twips; the other coordinate keeps what it reads
    // now. Returns the pixel to move the window to.
    int SetTop(float twips, int pixelLeft)
    {
        left_ = Left(pixelLeft);
        top_ = twips;
        return PixelOf(twips);
    }
    int SetLeft(float twips, int pixelTop)
    {
        top_ = Top(pixelTop);
        left_ = twips;
        return PixelOf(twips);
    }

    // The pixel nearest to a position in twips; positions far outside any
    // screen are held at a distance the window system can take.
    int PixelOf(float twips) const
    {
        constexpr float Farthest = 1 << 20;
        return static_cast<int>(std::lround(std::clamp(twips / twipsPerPixel_, -Farthest, Farthest)));
    }

private:
    float Read(float set, int pixel) const
    {
        return pixel == PixelOf(set) ? set : static_cast<float>(pixel) * twipsPerPixel_;
    }

    float twipsPerPixel_;
    float top_;
    float left_;
};

}  // namespace klavion::app
