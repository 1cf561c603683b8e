#pragma once
// A picture of premultiplied 32-bit pixels made bigger or smaller, smoothly:
// each new pixel is a weighted mean of the old ones under it (a tent filter
// as wide as one old pixel, or one new pixel when shrinking), taken over the
// premultiplied values, so colour never bleeds out of transparent parts and
// every channel stays at most its pixel's alpha.
#include <cstdint>
#include <vector>

namespace klavion::win32 {

// `pixels` is `width` × `height`, row by row; the result is `toWidth` ×
// `toHeight`. Sizes are at least 1.
std::vector<std::uint32_t> ScalePremultiplied(const std::uint32_t* pixels, int width, int height, int toWidth,
                                              int toHeight);

}  // namespace klavion::win32
