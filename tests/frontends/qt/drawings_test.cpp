/*
 * Checks that the widget pictures are rendered at the device pixel ratio asked for, and that their
 * stored copies match a fresh drawing pixel for pixel. Sizes alone cannot tell a fine drawing from
 * an enlarged one, so the first test also counts differing neighbours.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "frontends/qt/widgets/drawings.h"

namespace klavion::test {
namespace {

// How many horizontally neighbouring pixel pairs (0-1, 2-3, ...) differ: a
// picture scaled up two times from half its pixels has none.
int DifferingPairs(const QImage& image)
{
    int differing = 0;
    // Steps of two keep each pair inside one doubled block; in an odd width the last column has no
    // partner and is left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); x += 2)
            differing += image.pixel(x, y) != image.pixel(x + 1, y) ? 1 : 0;
    return differing;
}

TEST(Drawings, AreDrawnWithTheScreensPixelsNotScaledUp)
{
    for (qreal dpr : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(dpr);
        const QPixmap banner = widgets::ProductBanner(dpr);
        const QPixmap exit = widgets::ExitSign(dpr);
        EXPECT_EQ(banner.deviceIndependentSize().toSize(), QSize(143, 25));
        // At 1.5 the banner's 214.5 by 37.5 pixels round to 215 by 38; divided by the ratio again
        // that is slightly over 143 by 25, hence the rounding toSize() above.
        EXPECT_EQ(banner.size(), QSize(qRound(143 * dpr), qRound(25 * dpr)));
        EXPECT_EQ(exit.deviceIndependentSize().toSize(), QSize(32, 32));
        EXPECT_EQ(exit.size(), QSize(qRound(32 * dpr), qRound(32 * dpr)));
    }
    // Only at ratio 2 do the pairs line up with doubled pixels, where plain doubling would count
    // 0.
    EXPECT_GT(DifferingPairs(widgets::ProductBanner(2).toImage()), 100);
    EXPECT_GT(DifferingPairs(widgets::ExitSign(2).toImage()), 50);
    EXPECT_EQ(widgets::PointingHand(2).pixmap().devicePixelRatio(), 2);
    EXPECT_EQ(widgets::PianoIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
}

TEST(Drawings, TheStoredPicturesAreTheDrawingsOfThisBuild)
{
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage storedBanner = widgets::StoredProductBanner(dpr).toImage();
        const QImage storedExit = widgets::StoredExitSign(dpr).toImage();
        EXPECT_EQ(storedBanner.devicePixelRatio(), dpr);
        // Images of different formats compare unequal even when they look alike, so both sides are
        // converted first.
        EXPECT_EQ(storedBanner.convertToFormat(QImage::Format_ARGB32),
                  widgets::ProductBanner(dpr).toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(storedExit.convertToFormat(QImage::Format_ARGB32),
                  widgets::ExitSign(dpr).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_EQ(widgets::PianoIcon().pixmap(64).toImage().convertToFormat(QImage::Format_ARGB32),
              widgets::PianoIconImage(64).convertToFormat(QImage::Format_ARGB32));
    // Other ratios are drawn.
    EXPECT_EQ(widgets::StoredExitSign(1.5).size(), QSize(48, 48));
}

}  // namespace
}  // namespace klavion::test
