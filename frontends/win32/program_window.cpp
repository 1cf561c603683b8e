#include "frontends/win32/program_window.h"

#include "frontends/win32/about_dialog.h"
#include "frontends/win32/output_menu.h"

namespace klavion::win32 {

ProgramWindow::ProgramWindow(HINSTANCE instance, app::Program& program, int show)
    : show_(show), window_(instance, program.engine(), program.settings())
{
    window_.SetBannerClicked([this, instance] { OpenAboutDialog(instance, window_.Handle(), shell_); });
    // Shown once the worker has asked the systems what it lists. A key held
    // meanwhile may have sounded again (its repeat): let go once more, as
    // the menu takes the keyboard.
    window_.SetMenuRequested([this, &program](POINT where) {
        program.RequestMenu([this, where](const app::OutputMenu& menu) {
            window_.LetGoOfInput();
            ShowOutputMenu(menu, window_.Handle(), where);
        });
    });
    // Asked afresh each time it shows: a device can go while the program runs.
    window_.SetBannerTip([&program] { return program.StatusLine(); });
    window_.ShowInput(program.through());
    window_.TakeWork(program.worker());
}

void ProgramWindow::Show(std::function<void()> drawn)
{
    ShowWindow(window_.Handle(), show_ == SW_SHOWMAXIMIZED ? SW_SHOWNORMAL : show_);
    // The first frame, drawn now rather than when the loop gets to it (also
    // for a window started minimized).
    RedrawWindow(window_.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    drawn();
}

int ProgramWindow::Loop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        window_.PreviewKey(message);
        if (IsDialogMessageW(window_.Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace klavion::win32
