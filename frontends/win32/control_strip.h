#pragma once
// The control strip at the top of the main window: the five bars as native
// scroll bars, each with its caption and value label, laid out in the
// strip's frame at the window's DPI. It shows the channel controls' labels
// and caption and hands the bars' moves to them; the change handling stays
// with the controls.
#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "app/design/main_window_layout.h"
#include "core/controls/channel_controls.h"
#include "core/controls/control_strip_view.h"
#include "frontends/win32/accessibility/bar_accessible.h"

namespace klavion::win32 {

class ControlStrip final : public controls::ControlStripView {
public:
    // Makes the bars and labels as children of `window`, whose caption it
    // sets, and binds the bars to `controls`, which outlive the strip.
    ControlStrip(HINSTANCE instance, HWND window, controls::ChannelControls& controls);
    ~ControlStrip() override;
    ControlStrip(const ControlStrip&) = delete;
    ControlStrip& operator=(const ControlStrip&) = delete;

    // Places the bars and labels for `dpi`, in pixels of the window.
    void LayOut(int dpi);
    // WM_HSCROLL from `bar` with scroll code `code`: moves its control.
    void Scrolled(HWND bar, int code);
    bool IsBar(HWND window) const;
    HWND Bar(controls::Control control) const { return bars_.at(static_cast<int>(control)); }

    // ControlStripView
    void ShowValue(controls::Control control, const std::string& text) override;
    void ShowCaption(const std::string& text) override;

private:
    void PlaceLabels(int dpi);

    HWND window_;
    controls::ChannelControls& controls_;
    std::array<HWND, controls::ControlCount> bars_{};
    // What a screen reader reads of each bar.
    std::array<std::unique_ptr<accessibility::ReadableBar>, controls::ControlCount> readableBars_;
    std::array<HWND, std::size(app::main_window::Labels)> labels_{};  // as app::main_window::Labels lists them
    std::array<HWND, controls::ControlCount> valueLabels_{};         // none for pan
};

}  // namespace klavion::win32
