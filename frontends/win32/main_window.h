#pragma once
// The main window on Windows: it puts together the control strip, the
// banner and exit pictures with the banner's tip, and the keyboard panel
// below, laid out at the DPI of the monitor it stands on, and forwards the
// window's own messages. Start-up, exit, the bars' change handling and the
// notes are the application's and the core's.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/settings.h"
#include "app/window_host.h"
#include "app/worker.h"
#include "core/controls/midi_engine.h"
#include "core/keyboard/input_keys.h"
#include "core/keyboard/input_mapping.h"
#include "core/keyboard/note_engine.h"
#include "core/midi/input_through.h"
#include "frontends/win32/accessibility/parts_accessible.h"
#include "frontends/win32/banner_tip.h"
#include "frontends/win32/control_strip.h"
#include "frontends/win32/desktop_geometry.h"
#include "frontends/win32/keyboard_view.h"
#include "frontends/win32/pictures.h"
#include "frontends/win32/window.h"

namespace klavion::win32 {

class MainWindow final : public Window {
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

    // The window as the start-up and exit sequences see it.
    const app::WindowHost& Host() const { return *geometry_; }

private:
    enum class Spot { None, Banner, ExitSign };  // what a point of the window is on

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Places every child and sizes the client area for the window's DPI.
    void LayOut() override;
    // WM_ACTIVATE; true when it gave the keyboard back to a control.
    bool Activated(WPARAM wParam);
    // WM_CONTEXTMENU from `from`; true when it asked for the menu.
    bool ContextMenu(HWND from, LPARAM screen);
    void Paint(HDC dc);
    Spot SpotAt(POINT client) const;
    // What a click on a spot does; also the default action of its picture
    // as a screen reader reads it.
    void Click(Spot spot);
    RECT BannerRect() const;
    bool Ended() const { return geometry_ != nullptr && geometry_->Ended(); }

    HINSTANCE instance_;
    controls::MidiEngine& engine_;
    app::Settings& settings_;
    std::unique_ptr<DesktopGeometry> geometry_;

    std::unique_ptr<ControlStrip> strip_;
    HWND focus_ = nullptr;  // the control that had the keyboard when the window was last active
    DpiPicture banner_;
    DpiPicture exitSign_;
    HICON icon_ = nullptr;
    std::unique_ptr<BannerTip> tip_;
    std::function<void()> bannerClicked_;
    std::function<void(POINT)> menuRequested_;

    std::unique_ptr<KeyboardView> keys_;
    std::unique_ptr<accessibility::ReadableParts> readable_;  // the client area, pictures and all
    std::unique_ptr<Notes> notes_;
    std::unique_ptr<keyboard::InputMapping<KeyboardView>> input_;
    midi::InputThrough* through_ = nullptr;
    app::Worker* worker_ = nullptr;
    std::unique_ptr<keyboard::InputKeys<KeyboardView>> inputKeys_;
};

}  // namespace klavion::win32
