#pragma once
// A top-level window as the start-up and exit sequences see it: its outer
// corner in twips, the screens in twips, its state, the busy pointer, and
// the end of the program.
#include <vector>

#include <QWidget>

#include "app/window_corner.h"
#include "app/window_host.h"
#include "frontends/qt/widgets/twips.h"

namespace klavion::mainwindow {

class TwipsGeometry final : public app::WindowHost {
public:
    // `window` stands with its outer corner at `top`, `left` (twips) and
    // outlives this.
    TwipsGeometry(QWidget& window, float top, float left)
        : window_(window), corner_(widgets::TwipsPerPixel, top, left) {}

    // Whether EndProgram() has run.
    bool Ended() const { return ended_; }

    void SetBusyPointer(bool busy) override;
    float Top() const override;
    float Left() const override;
    void SetTop(float twips) override;
    void SetLeft(float twips) override;
    std::vector<app::ScreenArea> Screens() const override;
    bool IsNormalState() const override;
    bool HasDesktopPosition() const override;
    void EndProgram() override;

private:
    QWidget& window_;
    app::WindowCorner corner_;
    bool ended_ = false;
};

}  // namespace klavion::mainwindow
