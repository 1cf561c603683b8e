// The Windows front-end's smooth scaling of its premultiplied pictures, for
// the sizes between ratio 1 and ratio 2 (and the one picture that has only
// ratio 1): colours keep their value, alpha stays the edge of every colour,
// and a picture's transparent parts stay transparent.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/win32/picture_scaling.h"

namespace {

using klavion::win32::ScalePremultiplied;

constexpr std::uint32_t Pixel(int b, int g, int r, int a)
{
    return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}
int Channel(std::uint32_t pixel, int channel) { return static_cast<int>((pixel >> (8 * channel)) & 0xFF); }

struct Size {
    const char* name;
    int width, height, toWidth, toHeight;
};
// The banner (ratio 2 to 120, 144 and 168 dpi), the exit sign, and the page
// made bigger.
const Size Sizes[] = {
    {"banner at 120 dpi", 286, 50, 179, 31}, {"banner at 144 dpi", 286, 50, 215, 38},
    {"banner at 168 dpi", 286, 50, 250, 44}, {"exit sign at 120 dpi", 64, 64, 40, 40},
    {"page at 120 dpi", 32, 32, 40, 40},     {"page at 192 dpi", 32, 32, 64, 64},
};

std::vector<std::uint32_t> Filled(const Size& size, std::uint32_t pixel)
{
    return std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) * size.height, pixel);
}

TEST(PictureScaling, AnEvenPictureStaysEvenAtEverySize)
{
    for (const std::uint32_t colour : {Pixel(40, 120, 200, 255), Pixel(20, 60, 100, 128), Pixel(0, 0, 0, 0)}) {
        for (const Size& size : Sizes) {
            SCOPED_TRACE(std::string(size.name) + ", colour " + std::to_string(colour));
            const auto source = Filled(size, colour);
            const auto scaled = ScalePremultiplied(source.data(), size.width, size.height, size.toWidth, size.toHeight);
            ASSERT_EQ(scaled.size(), static_cast<std::size_t>(size.toWidth) * size.toHeight);
            for (const std::uint32_t pixel : scaled)
                ASSERT_EQ(pixel, colour);
        }
    }
}

// Stripes of opaque red and of nothing, two pixels wide, with a soft edge:
// what a picture drawn with antialiasing has at its outline.
TEST(PictureScaling, NoColourRisesAboveItsAlphaNorBleedsIntoTheClear)
{
    for (const Size& size : Sizes) {
        SCOPED_TRACE(size.name);
        std::vector<std::uint32_t> source = Filled(size, 0);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const int stripe = x % 6;
                source[static_cast<std::size_t>(y) * size.width + x] =
                    stripe < 2 ? Pixel(0, 0, 255, 255) : stripe == 2 ? Pixel(0, 0, 101, 101) : 0;
            }
        }
        const auto scaled = ScalePremultiplied(source.data(), size.width, size.height, size.toWidth, size.toHeight);
        for (const std::uint32_t pixel : scaled) {
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_LE(Channel(pixel, channel), Channel(pixel, 3));
            // Only red was there.
            ASSERT_EQ(Channel(pixel, 0), 0);
            ASSERT_EQ(Channel(pixel, 1), 0);
        }
    }
}

TEST(PictureScaling, HalvingMixesDetailFinerThanAPixelIntoItsMeanTone)
{
    // Black and white opaque pixels in a checkerboard become one grey (at
    // the edges, where the filter finds fewer pixels, a little off it).
    const Size size{"checkerboard", 16, 16, 8, 8};
    std::vector<std::uint32_t> source = Filled(size, 0);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            source[static_cast<std::size_t>(y) * size.width + x] =
                (x + y) % 2 ? Pixel(255, 255, 255, 255) : Pixel(0, 0, 0, 255);
    }
    const auto scaled = ScalePremultiplied(source.data(), size.width, size.height, size.toWidth, size.toHeight);
    for (int y = 1; y + 1 < size.toHeight; ++y) {
        for (int x = 1; x + 1 < size.toWidth; ++x) {
            const std::uint32_t pixel = scaled[static_cast<std::size_t>(y) * size.toWidth + x];
            EXPECT_EQ(Channel(pixel, 3), 255);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(Channel(pixel, channel), 128, 1) << "at " << x << ", " << y;
        }
    }
}

}  // namespace
