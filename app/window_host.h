#pragma once
// What the start-up and exit sequences need of the main window and the
// screens. Positions are of the outer window, in twips from the top-left of
// the desktop, held as single-precision numbers the way they were set.
#include <vector>

namespace klavion::app {

// One monitor's part of the desktop, in twips.
struct ScreenArea {
    float left, top, width, height;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void SetBusyPointer(bool busy) = 0;
    virtual float Top() const = 0;
    virtual float Left() const = 0;
    virtual void SetTop(float twips) = 0;
    virtual void SetLeft(float twips) = 0;
    // Every monitor, the primary one first.
    virtual std::vector<ScreenArea> Screens() const = 0;
    // Neither minimized nor maximized.
    virtual bool IsNormalState() const = 0;
    // Whether the window system lets the program learn and set where its
    // window stands on the desktop. A Wayland compositor keeps that to
    // itself: what the window reads there is not its place, so it is
    // neither restored nor saved.
    virtual bool HasDesktopPosition() const = 0;
    // Ends the program; nothing of it runs afterwards.
    virtual void EndProgram() = 0;
};

}  // namespace klavion::app
