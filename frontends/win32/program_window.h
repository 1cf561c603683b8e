#pragma once
// The main window as the program runs it on Windows: the main window over
// the program's parts, with its menu and the banner's tip (the program's
// status), the About dialog on the banner's click, and the message loop
// with the key preview.
#include <windows.h>

#include "app/program.h"
#include "app/program_window.h"
#include "frontends/win32/main_window.h"
#include "frontends/win32/shell.h"

namespace klavion::win32 {

class ProgramWindow final : public app::ProgramWindow {
public:
    // `program` outlives this; `show` is how wWinMain was asked to show it.
    ProgramWindow(HINSTANCE instance, app::Program& program, int show);

    void Load() override { window_.Load(); }
    void Show(std::function<void()> drawn) override;
    int Loop() override;

private:
    int show_;
    WindowsShell shell_;
    MainWindow window_;
};

}  // namespace klavion::win32
