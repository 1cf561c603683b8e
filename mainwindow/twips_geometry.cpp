/*
 * Places a Qt window in twips although Qt keeps whole pixels. The setters store the exact twips
 * and move the window to the nearest pixel; the getters return the stored value while the window
 * still stands on that pixel, else the converted real position. A position set and read back
 * therefore does not drift by rounding.
 */
#include "mainwindow/twips_geometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "widgets/twips.h"

namespace klavion::mainwindow {

namespace {

// The pixel nearest to a position in twips; positions far outside any
// screen are held at a distance the window system can take.
int PixelOf(float twips)
{
    // Clamping comes before the conversion to int, which a huge float would overflow.
    constexpr float Farthest = 1 << 20;
    return static_cast<int>(std::lround(std::clamp(twips / widgets::TwipsPerPixel, -Farthest, Farthest)));
}

}  // namespace

void TwipsGeometry::SetBusyPointer(bool busy)
{
    // Qt stacks override cursors, so each call with true needs one with false.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

float TwipsGeometry::Top() const
{
    const int y = window_.pos().y();
    // At 15 twips a pixel, say, 1007 goes to pixel 67 and still reads as 1007, not 1005.
    return y == PixelOf(top_) ? top_ : static_cast<float>(widgets::ToTwips(y));
}

float TwipsGeometry::Left() const
{
    const int x = window_.pos().x();
    return x == PixelOf(left_) ? left_ : static_cast<float>(widgets::ToTwips(x));
}

void TwipsGeometry::SetTop(float twips)
{
    // Settles the other axis at its present reading, so an outdated left_ cannot match again after
    // a later move.
    left_ = Left();
    top_ = twips;
    window_.move(window_.pos().x(), PixelOf(twips));
}

void TwipsGeometry::SetLeft(float twips)
{
    top_ = Top();
    left_ = twips;
    window_.move(PixelOf(twips), window_.pos().y());
}

std::vector<app::ScreenArea> TwipsGeometry::Screens() const
{
    std::vector<app::ScreenArea> areas;
    QList<QScreen*> screens = QGuiApplication::screens();
    // The primary monitor first.
    std::stable_partition(screens.begin(), screens.end(),
                          [](const QScreen* screen) { return screen == QGuiApplication::primaryScreen(); });
    for (const QScreen* screen : screens) {
        const QRect r = screen->geometry();
        areas.push_back({static_cast<float>(widgets::ToTwips(r.x())), static_cast<float>(widgets::ToTwips(r.y())),
                         static_cast<float>(widgets::ToTwips(r.width())),
                         static_cast<float>(widgets::ToTwips(r.height()))});
    }
    return areas;
}

bool TwipsGeometry::IsNormalState() const
{
    // The state is a set of flags and can hold several at once, hence the mask.
    return !(window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TwipsGeometry::EndProgram()
{
    // exit() returns to its caller before the event loop ends, so ended_ is already set for
    // whatever runs in between.
    ended_ = true;
    QCoreApplication::exit(0);
}

}  // namespace klavion::mainwindow
