/*
 * Checks the conversion between twips and whole window pixels. A position that was set reads back
 * exactly while the window still stands at the pixel it gave; otherwise the current pixel is
 * converted.
 */
#include <gtest/gtest.h>

#include "app/window_corner.h"

namespace klavion::test {
namespace {

constexpr float TwipsPerPixel = 15;

TEST(WindowCorner, ReadsBackWhatWasSetWhileTheWindowStandsWhereItPutIt)
{
    app::WindowCorner corner(TwipsPerPixel, 2160, 1365);
    // 1351 / 15 is about 90.07, hence pixel 90, which on its own would read back as 1350.
    const int top = corner.SetTop(1351, 91);  // not a whole pixel
    EXPECT_EQ(top, 90);
    EXPECT_EQ(corner.Top(top), 1351) << "not rounded to the pixel";
    EXPECT_EQ(corner.Top(100), 1500) << "moved since: the pixel counts";
    EXPECT_EQ(corner.Left(91), 1365);
}

TEST(WindowCorner, SettingOneCoordinateKeepsWhatTheOtherReadsNow)
{
    app::WindowCorner corner(TwipsPerPixel, 1351, 1366);
    // The window has been moved down since the top was set.
    corner.SetLeft(600, 95);
    // 95 * 15: the top passed to SetLeft replaces the constructor's.
    EXPECT_EQ(corner.Top(95), 1425);
    EXPECT_EQ(corner.Left(40), 600);
}

TEST(WindowCorner, AFarPositionIsHeldAtADistanceTheWindowSystemTakes)
{
    app::WindowCorner corner(TwipsPerPixel, 0, 0);
    const int top = corner.SetTop(1e30f, 0);
    EXPECT_EQ(top, 1 << 20);
    EXPECT_EQ(corner.SetLeft(-1e30f, top), -(1 << 20));
    EXPECT_EQ(corner.Top(top), 1e30f) << "still the position set";
}

}  // namespace
}  // namespace klavion::test
