// Klavion on the Linux desktop: the program's parts over the platform's
// ports, a settings file and a Qt window.
#include <memory>

#include "app/program.h"
#include "desktop/ini_settings_store.h"
#include "mainwindow/command_line.h"
#include "mainwindow/open_desktop.h"
#include "mainwindow/program_window.h"
#include "outputs/platform_outputs.h"

int main(int argc, char** argv)
{
    using namespace klavion;
    const app::PortTables ports = outputs::PlatformPorts();
    // --help, --version and bad options are answered before anything needs
    // a display.
    const mainwindow::CommandLine commandLine = mainwindow::ReadCommandLine(argc, argv, ports);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    const std::unique_ptr<QApplication> application = mainwindow::OpenDesktop(argc, argv, ports);
    if (!application)
        return 1;

    desktop::IniSettingsStore store;
    app::Program program(store, ports, commandLine.asked);
    mainwindow::ProgramWindow window(program);
    return program.Run(window);
}
