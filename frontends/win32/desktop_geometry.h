#pragma once
// A top-level window as the start-up and exit sequences see it: its outer
// corner in twips, the screens in twips, its state, the busy pointer, and
// the end of the program. Positions on the desktop are measured at the
// system's DPI on every monitor, so that a position reads the same wherever
// the window stands and the monitors' areas are measured as it is.
#include <windows.h>

#include <vector>

#include "app/window_corner.h"
#include "app/window_host.h"
#include "frontends/win32/twips.h"

namespace klavion::win32 {

// The scale positions on the desktop are measured in.
PixelScale DesktopScale();

class DesktopGeometry final : public app::WindowHost {
public:
    // `window` stands where it is now and outlives this.
    explicit DesktopGeometry(HWND window);

    // Whether EndProgram() has run.
    bool Ended() const { return ended_; }

    void SetBusyPointer(bool busy) override;
    float Top() const override;
    float Left() const override;
    void SetTop(float twips) override;
    void SetLeft(float twips) override;
    std::vector<app::ScreenArea> Screens() const override;
    bool IsNormalState() const override;
    bool HasDesktopPosition() const override { return true; }
    // Ends the message loop.
    void EndProgram() override;

private:
    HWND window_;
    app::WindowCorner corner_;
    bool ended_ = false;
};

}  // namespace klavion::win32
