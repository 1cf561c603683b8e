// Klavion on Windows: the shared engine and application over the Windows
// MIDI mapper, the registry and a window of native controls.
#include <windows.h>

#include <string>

#include "app/settings.h"
#include "controls/midi_engine.h"
#include "outputs/winmm_output.h"
#include "win32/about_dialog.h"
#include "win32/main_window.h"
#include "win32/registry_settings_store.h"
#include "win32/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    using namespace klavion;
    win32::RegistrySettingsStore store;
    app::Settings settings(store);
    // A missing MIDI device only means silence.
    controls::MidiEngine engine([] {
        std::string error;
        return outputs::OpenWinmmOutput(&error);
    });
    win32::WindowsShell shell;

    win32::MainWindow window(instance, engine, settings);
    window.SetBannerClicked([&] { win32::OpenAboutDialog(instance, window.Handle(), shell); });
    window.Load();
    ShowWindow(window.Handle(), show == SW_SHOWMAXIMIZED ? SW_SHOWNORMAL : show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        window.PreviewKey(message);
        if (IsDialogMessageW(window.Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
