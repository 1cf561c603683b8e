#pragma once
// The main window on Windows: the control strip with the five bars as native
// scroll bars and their labels, the banner and exit pictures, and the
// keyboard panel below, laid out at the DPI of the monitor it stands on. It
// draws and forwards; start-up, exit, the bars' change handling and the
// notes are the application's and the core's.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/design/main_window_layout.h"
#include "app/settings.h"
#include "app/window_corner.h"
#include "app/window_host.h"
#include "app/worker.h"
#include "core/controls/control_strip_view.h"
#include "core/controls/midi_engine.h"
#include "core/keyboard/input_keys.h"
#include "core/keyboard/input_mapping.h"
#include "core/keyboard/note_engine.h"
#include "core/midi/input_through.h"
#include "frontends/win32/accessibility/bar_accessible.h"
#include "frontends/win32/keyboard_view.h"
#include "frontends/win32/pictures.h"
#include "frontends/win32/window.h"

namespace klavion::win32 {

class MainWindow final : public Window, public app::WindowHost, public controls::ControlStripView {
public:
    using Notes = keyboard::NoteEngine<KeyboardView>;

    // `engine` and `settings` outlive the window.
    MainWindow(HINSTANCE instance, controls::MidiEngine& engine, app::Settings& settings);
    ~MainWindow() override;

    // What a click on the banner does.
    void SetBannerClicked(std::function<void()> clicked) { bannerClicked_ = std::move(clicked); }
    // What asking for the window's menu does: a right click on the control
    // strip's background or on the keyboard panel between the keys, the
    // Menu key or Shift+F10. `screen` is where the menu should open. Held
    // keys and a drag have ended by then.
    void SetMenuRequested(std::function<void(POINT screen)> requested) { menuRequested_ = std::move(requested); }
    // What the banner's tip says under the pointer, asked each time it
    // shows; an empty text shows none.
    void SetBannerTip(std::function<std::string()> tip);

    // Lights the keys with what comes in on the MIDI input; `through`
    // outlives the window.
    void ShowInput(midi::InputThrough& through);
    // Applies what `worker`, which outlives the window, has finished (an
    // input that opened): its thread posts to the window, which delivers
    // on its own thread and shows its tip afresh.
    void TakeWork(app::Worker& worker);

    // The load event: runs the start-up sequence. Once, before it shows.
    void Load();
    // Runs the exit sequence (also what closing the window does).
    void Exit();
    // Ends held keys and a drag: their releases are about to go elsewhere.
    void LetGoOfInput();

    // The key preview: every key message for this window or one of its
    // controls, before it goes on to that control as usual.
    void PreviewKey(const MSG& message);

    // WindowHost
    void SetBusyPointer(bool busy) override;
    float Top() const override;
    float Left() const override;
    void SetTop(float twips) override;
    void SetLeft(float twips) override;
    std::vector<app::ScreenArea> Screens() const override;
    bool IsNormalState() const override;
    bool HasDesktopPosition() const override { return true; }
    void EndProgram() override;

    // ControlStripView
    void ShowValue(controls::Control control, const std::string& text) override;
    void ShowCaption(const std::string& text) override;

private:
    enum class Spot { None, Banner, ExitSign };  // what a point of the window is on

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BuildControlStrip();
    // Places every child and sizes the client area for the window's DPI.
    void LayOut();
    void PlaceLabels();
    void DpiChanged(int dpi, const RECT& suggested);
    // WM_ACTIVATE; true when it gave the keyboard back to a control.
    bool Activated(WPARAM wParam);
    // WM_CONTEXTMENU from `from`; true when it asked for the menu.
    bool ContextMenu(HWND from, LPARAM screen);
    void Scrolled(HWND bar, int code);
    void Paint(HDC dc);
    Spot SpotAt(POINT client) const;
    RECT BannerRect() const;

    HINSTANCE instance_;
    controls::MidiEngine& engine_;
    app::Settings& settings_;
    bool ended_ = false;
    int dpi_;
    app::WindowCorner corner_;

    std::array<HWND, controls::ControlCount> bars_{};
    std::array<std::unique_ptr<accessibility::ReadableBar>, controls::ControlCount> readableBars_;
    std::array<HWND, std::size(app::main_window::Labels)> labels_{};  // as app::main_window::Labels lists them
    std::array<HWND, controls::ControlCount> valueLabels_{};  // none for pan
    HWND focus_ = nullptr;  // the control that had the keyboard when the window was last active
    DpiPicture banner_;
    DpiPicture exitSign_;
    HICON icon_ = nullptr;
    HWND tips_ = nullptr;
    std::function<std::string()> bannerTip_;
    std::wstring bannerTipText_;  // what the tip shows now
    std::function<void()> bannerClicked_;
    std::function<void(POINT)> menuRequested_;

    std::unique_ptr<KeyboardView> keys_;
    std::unique_ptr<Notes> notes_;
    std::unique_ptr<keyboard::InputMapping<KeyboardView>> input_;
    midi::InputThrough* through_ = nullptr;
    app::Worker* worker_ = nullptr;
    std::unique_ptr<keyboard::InputKeys<KeyboardView>> inputKeys_;
};

}  // namespace klavion::win32
