#pragma once
// What the start-up and exit sequences need of the main window and the screen.
// Positions are of the outer window, in twips from the screen's top-left.

namespace klavion::mainwindow {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void SetBusyPointer(bool busy) = 0;
    virtual float Top() const = 0;
    virtual float Left() const = 0;
    virtual void SetTop(float twips) = 0;
    virtual void SetLeft(float twips) = 0;
    virtual float ScreenWidth() const = 0;   // twips
    virtual float ScreenHeight() const = 0;  // twips
    // Neither minimized nor maximized.
    virtual bool IsNormalState() const = 0;
    // Ends the program; nothing of it runs afterwards.
    virtual void EndProgram() = 0;
};

}  // namespace klavion::mainwindow
