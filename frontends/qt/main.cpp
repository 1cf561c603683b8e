#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "frontends/qt/about/about_dialog.h"
#include "app/program.h"
#include "app/report.h"
#include "app/shell.h"
#include "app/sudden_exit.h"
#include "frontends/qt/desktop/desktop_link_opener.h"
#include "frontends/qt/desktop/display_platform.h"
#include "frontends/qt/desktop/display_reach.h"
#include "frontends/qt/desktop/ini_settings_store.h"
#include "frontends/qt/desktop/quit_signals.h"
#include "frontends/qt/desktop/stamping_application.h"
#include "frontends/qt/desktop/x11_key_repeat.h"
#include "frontends/qt/mainwindow/command_line.h"
#include "frontends/qt/mainwindow/first_frame.h"
#include "frontends/qt/mainwindow/piano_window.h"
#include "ports/platform_ports.h"
#include "frontends/qt/widgets/accessibility.h"
#include "frontends/qt/widgets/fonts.h"

namespace {

// The MIDI input opens once the window has drawn its first frame, or after
// this, whichever comes first.
constexpr std::chrono::milliseconds InputAtTheLatest{1000};

// Qt complains on every start when the session has no runtime folder (a bare
// X server, a cron job): give it a private one.
void EnsureRuntimeDir()
{
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr)
        return;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("klavion-runtime-" + std::to_string(getuid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, ec);
    if (!ec)
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace klavion;
    const app::OutputTable& outputs = ports::PlatformOutputs();
    const app::InputTable& inputs = ports::PlatformInputs();
    // --help, --version and bad options are answered before anything needs
    // a display.
    const mainwindow::CommandLine commandLine = mainwindow::ReadCommandLine(argc, argv, outputs, inputs);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    if (!desktop::CanShowWindows()) {
        app::Report(desktop::NoDisplayReport);
        return 1;
    }
    // The environment is set here, once, before any thread can read it.
    EnsureRuntimeDir();
    outputs.PrepareEnvironment();
    desktop::ChoosePlatform();
    // Every pointer move counts: merged moves could skip a key the drag
    // crossed while the program was busy.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    desktop::StampingApplication application(argc, argv);
    widgets::InstallAccessibility();
    // Ties the window to its desktop entry (and so to its icon) on desktops
    // that match windows to entries by name.
    QGuiApplication::setDesktopFileName("io.github.korvath.klavion");
    widgets::InstallFontSubstitutes();
    desktop::UseDetectableKeyRepeat();

    desktop::IniSettingsStore store;
    app::Program program(store, outputs, commandLine.output, inputs, commandLine.input);
    desktop::DesktopLinkOpener links;
    app::DesktopShell shell(links);

    mainwindow::PianoWindow window(program.engine(), program.settings());
    window.SetProgram(&program);
    window.ShowInput(program.through());
    window.TakeWork(program.worker());
    QObject::connect(&window, &mainwindow::PianoWindow::bannerClicked, &window,
                     [&] { about::OpenAboutDialog(shell, &window); });
    window.Load();
    // A logout, Ctrl+C or a closed terminal ends the program as a close
    // does: what sounds is released and the position saved.
    desktop::QuitOnSignals([&window] { window.Exit(); });
    window.show();
    mainwindow::AfterFirstFrame(window, [&program] {
        program.FirstFrameDrawn();
        program.OpenInput();
    });
    // A window that is not drawn at once (started minimized) opens its input
    // all the same.
    QTimer::singleShot(InputAtTheLatest, &window, [&program] { program.OpenInput(); });
    // When the connection to the X server breaks (the server dies, an ssh -X
    // link drops), Qt's xcb plugin calls exit(1) on this thread from inside
    // exec(): Exit() does not run and nothing here is destroyed. The guard
    // then closes the output from the exit handlers, so that an external
    // synthesizer is not left sounding a held note. Made last and so
    // destroyed first on a normal return, while the engine's port is still
    // there; made after the port opened, so that its handler runs before the
    // static objects made until now are destroyed.
    const app::SuddenExitGuard suddenExit(program.engine().port);
    return program.Finish(application.exec());
}
