#pragma once
// The main window as the program runs it on the desktop: the piano window
// over the program's parts, with its menu and the banner's tip (the
// program's status), the About dialog on the banner's click, and a logout,
// Ctrl+C or a closed terminal taken as a close.
#include "app/program.h"
#include "app/program_window.h"
#include "app/shell.h"
#include "frontends/qt/desktop/desktop_link_opener.h"
#include "frontends/qt/mainwindow/piano_window.h"

namespace klavion::qt {

class ProgramWindow final : public app::ProgramWindow {
public:
    // `program` outlives this. After the application object.
    explicit ProgramWindow(app::Program& program);

    void Load() override { window_.Load(); }
    void Show(std::function<void()> drawn) override;
    int Loop() override;

private:
    desktop::DesktopLinkOpener links_;
    app::DesktopShell shell_{links_};
    mainwindow::PianoWindow window_;
};

}  // namespace klavion::qt
