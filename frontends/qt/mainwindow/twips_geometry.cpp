/*
 * Turns the window's pixel position and the screens' rectangles into twips for the start-up and
 * exit sequences, and their twip positions back into moves. Reads and writes of the corner share
 * corner_, which is given the window's current pixels on a read and yields the pixel to move to on
 * a write. The remaining calls ask Qt directly, and the end of the program is also noted in
 * ended_.
 */
#include "frontends/qt/mainwindow/twips_geometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "frontends/qt/widgets/twips.h"

namespace klavion::mainwindow {

void TwipsGeometry::SetBusyPointer(bool busy)
{
    // Qt stacks override cursors, so a call with true needs one with false to match it, or the
    // wait pointer stays.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

float TwipsGeometry::Top() const { return corner_.Top(window_.pos().y()); }

float TwipsGeometry::Left() const { return corner_.Left(window_.pos().x()); }

void TwipsGeometry::SetTop(float twips)
{
    const QPoint at = window_.pos();
    window_.move(at.x(), corner_.SetTop(twips, at.x()));
}

void TwipsGeometry::SetLeft(float twips)
{
    const QPoint at = window_.pos();
    window_.move(corner_.SetLeft(twips, at.y()), at.y());
}

std::vector<app::ScreenArea> TwipsGeometry::Screens() const
{
    std::vector<app::ScreenArea> areas;
    QList<QScreen*> screens = QGuiApplication::screens();
    // The primary monitor first.
    std::stable_partition(screens.begin(), screens.end(),
                          [](const QScreen* screen) { return screen == QGuiApplication::primaryScreen(); });
    for (const QScreen* screen : screens) {
        // The whole screen, panels included; a monitor left of or above the origin gives negative
        // values.
        const QRect r = screen->geometry();
        areas.push_back({static_cast<float>(widgets::ToTwips(r.x())), static_cast<float>(widgets::ToTwips(r.y())),
                         static_cast<float>(widgets::ToTwips(r.width())),
                         static_cast<float>(widgets::ToTwips(r.height()))});
    }
    return areas;
}

bool TwipsGeometry::IsNormalState() const
{
    return !(window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool TwipsGeometry::HasDesktopPosition() const
{
    // Qt's Wayland platforms ("wayland", "wayland-egl", ...) report every
    // top-level window at a made-up corner and ignore moves.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TwipsGeometry::EndProgram()
{
    // exit() does nothing while no event loop runs; the flag still tells that the end was asked
    // for.
    ended_ = true;
    QCoreApplication::exit(0);
}

}  // namespace klavion::mainwindow
