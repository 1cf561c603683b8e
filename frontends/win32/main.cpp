// Klavion on Windows: the program's parts over Windows' MIDI devices, the
// registry and a window of native controls.
#include <windows.h>

#include "app/program.h"
#include "ports/platform_ports.h"
#include "frontends/win32/about_dialog.h"
#include "frontends/win32/main_window.h"
#include "frontends/win32/output_menu.h"
#include "frontends/win32/registry_settings_store.h"
#include "frontends/win32/shell.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    using namespace klavion;
    win32::RegistrySettingsStore store;
    app::Program program(store, ports::PlatformOutputs(), {}, ports::PlatformInputs());
    win32::WindowsShell shell;

    win32::MainWindow window(instance, program.engine(), program.settings());
    window.SetBannerClicked([&] { win32::OpenAboutDialog(instance, window.Handle(), shell); });
    // Shown once the worker has asked the systems what it lists. A key held
    // meanwhile may have sounded again (its repeat): let go once more, as
    // the menu takes the keyboard.
    window.SetMenuRequested([&](POINT where) {
        program.RequestMenu([&, where](const app::OutputMenu& menu) {
            window.LetGoOfInput();
            win32::ShowOutputMenu(menu, window.Handle(), where);
        });
    });
    // Asked afresh each time it shows: a device can go while the program runs.
    window.SetBannerTip([&program] { return program.StatusLine(); });
    window.ShowInput(program.through());
    window.TakeWork(program.worker());
    window.Load();
    ShowWindow(window.Handle(), show == SW_SHOWMAXIMIZED ? SW_SHOWNORMAL : show);
    // The first frame, drawn now rather than when the loop gets to it: the
    // output held back may start, and the MIDI input opens behind it (also
    // for a window started minimized).
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    program.FirstFrameDrawn();
    program.OpenInput();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        window.PreviewKey(message);
        if (IsDialogMessageW(window.Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return program.Finish(static_cast<int>(message.wParam));
}
