// Klavion on the Linux desktop: the program's parts over the platform's
// ports, a settings file and a Qt window.
#include <memory>

#include "app/program.h"
#include "frontends/qt/desktop/ini_settings_store.h"
#include "frontends/qt/mainwindow/command_line.h"
#include "frontends/qt/open_desktop.h"
#include "frontends/qt/program_window.h"
#include "ports/platform_ports.h"

int main(int argc, char** argv)
{
    using namespace klavion;
    const app::PortTables platform = ports::PlatformPorts();
    // --help, --version and bad options are answered before anything needs
    // a display.
    const mainwindow::CommandLine commandLine = mainwindow::ReadCommandLine(argc, argv, platform);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    const std::unique_ptr<QApplication> application = qt::OpenDesktop(argc, argv, platform);
    if (!application)
        return 1;

    desktop::IniSettingsStore store;
    app::Program program(store, platform, commandLine.asked);
    qt::ProgramWindow window(program);
    return program.Run(window);
}
