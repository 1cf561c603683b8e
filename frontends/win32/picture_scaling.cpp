/*
 * Resamples a picture in two passes, first along each row and then down each column. TapsAlong
 * works out for each direction which old pixels feed a new one and with what weights.
 * ScalePremultiplied applies the horizontal set to every old row, keeps the result as floats, and
 * applies the vertical set to those. Values are rounded to bytes only at the end, so the first
 * pass loses no fractions.
 */
#include "frontends/win32/picture_scaling.h"

#include <algorithm>
#include <cmath>

namespace klavion::win32 {

namespace {

// The old pixels that make up one new pixel along a line, and their weights.
struct Taps {
    int first = 0;
    std::vector<float> weights;  // adding up to 1
};

// The tent reaches `radius` old pixels to each side of the new pixel's centre. From 2 to 4 pixels,
// ratio is 0.5 and radius 1, so new pixel 1 has its centre at 0.25 and takes 0.75 of old pixel 0
// and 0.25 of old pixel 1.
std::vector<Taps> TapsAlong(int from, int to)
{
    const double ratio = static_cast<double>(from) / to;
    const double radius = std::max(1.0, ratio);
    std::vector<Taps> line(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * ratio - 0.5;  // in old pixels
        // Both bounds leave out pixels exactly `radius` away, whose weight would be zero, and are
        // cut to the line's ends.
        const int first = std::max(0, static_cast<int>(std::floor(centre - radius)) + 1);
        const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)) - 1);
        Taps& taps = line[static_cast<std::size_t>(i)];
        taps.first = first;
        double total = 0;
        for (int j = first; j <= last; ++j) {
            const double weight = std::max(0.0, 1.0 - std::abs(j - centre) / radius);
            taps.weights.push_back(static_cast<float>(weight));
            total += weight;
        }
        if (total <= 0) {  // a new pixel between two old ones' reach: the nearest
            taps.first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
            taps.weights.assign(1, 1.0f);
            continue;
        }
        // Near an end part of the tent falls outside the picture, so the raw weights can add up to
        // less than 1; undivided, they would fade the border.
        for (float& weight : taps.weights)
            weight = static_cast<float>(weight / total);
    }
    return line;
}

}  // namespace

std::vector<std::uint32_t> ScalePremultiplied(const std::uint32_t* pixels, int width, int height, int toWidth,
                                              int toHeight)
{
    const std::vector<Taps> across = TapsAlong(width, toWidth), down = TapsAlong(height, toHeight);
    // Across first, into four floats a pixel, then down.
    std::vector<float> rows(static_cast<std::size_t>(height) * toWidth * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < toWidth; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            // The sums build on the zeros the vector was filled with.
            float* sum = &rows[(static_cast<std::size_t>(y) * toWidth + x) * 4];
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + taps.first + k];
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += taps.weights[k] * static_cast<float>((pixel >> (8 * channel)) & 0xFF);
            }
        }
    }
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(toWidth) * toHeight);
    for (int y = 0; y < toHeight; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < toWidth; ++x) {
            float sum[4] = {};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const float* row = &rows[((taps.first + k) * toWidth + x) * 4];
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += taps.weights[k] * row[channel];
            }
            // The colours' means are at most the alpha's; the sums' rounding
            // errors must not lift them above it.
            const long alpha = std::clamp(std::lround(sum[3]), 0L, 255L);
            std::uint32_t pixel = static_cast<std::uint32_t>(alpha) << 24;
            for (int channel = 0; channel < 3; ++channel) {
                // A colour sum of 127.5001 beside an alpha sum of 127.4999 would round to 128 over
                // 127; the limit holds it at 127.
                const long value = std::clamp(std::lround(sum[channel]), 0L, alpha);
                pixel |= static_cast<std::uint32_t>(value) << (8 * channel);
            }
            scaled[static_cast<std::size_t>(y) * toWidth + x] = pixel;
        }
    }
    return scaled;
}

}  // namespace klavion::win32
