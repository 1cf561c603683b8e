// Klavion on Windows: the program's parts over the platform's ports, the
// registry and a window of native controls.
#include <windows.h>

#include "app/program.h"
#include "outputs/platform_outputs.h"
#include "win32/program_window.h"
#include "win32/registry_settings_store.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    using namespace klavion;
    const app::PortTables ports = outputs::PlatformPorts();

    win32::RegistrySettingsStore store;
    app::Program program(store, ports);
    win32::ProgramWindow window(instance, program, show);
    return program.Run(window);
}
