#pragma once
// The main window on Windows: the control strip with the five bars as native
// scroll bars and their labels, the banner and exit pictures, and the
// keyboard panel below. It draws and forwards; start-up, exit, the bars'
// change handling and the notes are the application's and the core's.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "app/main_window_layout.h"
#include "app/settings.h"
#include "app/window_corner.h"
#include "app/window_host.h"
#include "controls/control_strip_view.h"
#include "controls/midi_engine.h"
#include "keyboard/input_mapping.h"
#include "keyboard/note_engine.h"
#include "win32/keyboard_view.h"
#include "win32/pictures.h"

namespace klavion::win32 {

class MainWindow final : public app::WindowHost, public controls::ControlStripView {
public:
    using Notes = keyboard::NoteEngine<KeyboardView>;

    // `engine` and `settings` outlive the window.
    MainWindow(HINSTANCE instance, controls::MidiEngine& engine, app::Settings& settings);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // What a click on the banner does.
    void SetBannerClicked(std::function<void()> clicked) { bannerClicked_ = std::move(clicked); }

    // The load event: runs the start-up sequence. Once, before it shows.
    void Load();
    // Runs the exit sequence (also what closing the window does).
    void Exit();
    // Ends held keys and a drag: their releases are about to go elsewhere.
    void LetGoOfInput();

    // The key preview: every key message for this window or one of its
    // controls, before it goes on to that control as usual.
    void PreviewKey(const MSG& message);

    HWND Handle() const { return hwnd_; }

    // WindowHost
    void SetBusyPointer(bool busy) override;
    float Top() const override;
    float Left() const override;
    void SetTop(float twips) override;
    void SetLeft(float twips) override;
    std::vector<app::ScreenArea> Screens() const override;
    bool IsNormalState() const override;
    void EndProgram() override;

    // ControlStripView
    void ShowValue(controls::Control control, const std::string& text) override;
    void ShowCaption(const std::string& text) override;

    // Every message of the window.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void BuildControlStrip();
    enum class Spot { None, Banner, ExitSign };  // what a point of the window is on

    HWND PlaceLabel(const app::main_window::LabelPlace& place);
    void Scrolled(HWND bar, int code);
    void Paint(HDC dc);
    Spot SpotAt(POINT client) const;

    HINSTANCE instance_;
    controls::MidiEngine& engine_;
    app::Settings& settings_;
    HWND hwnd_ = nullptr;
    bool ended_ = false;
    app::WindowCorner corner_;

    std::array<HWND, controls::ControlCount> bars_{};
    std::array<HWND, controls::ControlCount> valueLabels_{};  // none for pan
    Picture banner_;
    Picture exitSign_;
    HICON icon_ = nullptr;
    std::function<void()> bannerClicked_;

    std::unique_ptr<KeyboardView> keys_;
    std::unique_ptr<Notes> notes_;
    std::unique_ptr<keyboard::InputMapping<KeyboardView>> input_;
};

}  // namespace klavion::win32
