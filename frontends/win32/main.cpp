// Klavion on Windows: the program's parts over the platform's ports, the
// registry and a window of native controls.
#include <windows.h>

#include "app/program.h"
#include "frontends/win32/program_window.h"
#include "frontends/win32/registry_settings_store.h"
#include "ports/platform_ports.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    using namespace klavion;
    const app::PortTables platform = ports::PlatformPorts();

    win32::RegistrySettingsStore store;
    app::Program program(store, platform);
    win32::ProgramWindow window(instance, program, show);
    return program.Run(window);
}
