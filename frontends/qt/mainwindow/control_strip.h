#pragma once
// The control strip at the top of the main window: the five bars in their
// 3D frame, each with its caption and value label. It shows the channel
// controls' labels and caption; the bars' change handling stays with them.
#include <array>
#include <string>

#include <QScrollBar>

#include "core/controls/channel_controls.h"
#include "core/controls/control_strip_view.h"

class QLabel;

namespace klavion::mainwindow {

class ControlStrip final : public controls::ControlStripView {
public:
    // Builds the strip in `window`, whose caption it sets, and binds the bars
    // to `controls`, which outlive the strip.
    ControlStrip(QWidget* window, controls::ChannelControls& controls);
    ~ControlStrip() override;
    ControlStrip(const ControlStrip&) = delete;
    ControlStrip& operator=(const ControlStrip&) = delete;

    QScrollBar* bar(controls::Control control) const { return bars_.at(static_cast<int>(control)); }

    // ControlStripView
    void ShowValue(controls::Control control, const std::string& text) override;
    void ShowCaption(const std::string& text) override;

private:
    QWidget* window_;
    controls::ChannelControls& controls_;
    std::array<QScrollBar*, controls::ControlCount> bars_{};
    std::array<QLabel*, controls::ControlCount> valueLabels_{};  // none for pan
};

}  // namespace klavion::mainwindow
