#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "about/about_dialog.h"
#include "app/output_selection.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/sudden_exit.h"
#include "controls/midi_engine.h"
#include "desktop/desktop_link_opener.h"
#include "desktop/display_platform.h"
#include "desktop/ini_settings_store.h"
#include "desktop/quit_signals.h"
#include "desktop/stamping_application.h"
#include "desktop/x11_key_repeat.h"
#include "mainwindow/command_line.h"
#include "mainwindow/first_frame.h"
#include "mainwindow/piano_window.h"
#include "outputs/audio_library_quiet.h"
#include "outputs/fluid_synth_output.h"
#include "outputs/output_choice.h"
#include "widgets/accessibility.h"
#include "widgets/fonts.h"

namespace {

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
    // --help, --version and bad options are answered before anything needs
    // a display.
    const klavion::mainwindow::CommandLine commandLine = klavion::mainwindow::ReadCommandLine(argc, argv);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    // The environment is set here, once, before any thread can read it.
    EnsureRuntimeDir();
    klavion::outputs::KeepJackServersStopped();
    klavion::desktop::ChoosePlatform();
    // Every pointer move counts: merged moves could skip a key the drag
    // crossed while the program was busy.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    klavion::desktop::StampingApplication app(argc, argv);
    klavion::widgets::InstallAccessibility();
    // Ties the window to its desktop entry (and so to its icon) on desktops
    // that match windows to entries by name.
    QGuiApplication::setDesktopFileName("io.github.korvath.klavion");
    using namespace klavion;
    widgets::InstallFontSubstitutes();
    desktop::UseDetectableKeyRepeat();

    // The built-in synthesizer starts once the window has drawn its first
    // frame: half a second at most.
    outputs::FluidSynthOutput::HoldBackStart(std::chrono::milliseconds(500));

    desktop::IniSettingsStore store;
    app::Settings settings(store);
    // The command line first, then the environment, then the choice the
    // window remembered, then the built-in synthesizer.
    app::OutputSelection selection(settings, outputs::OpenChosenOutput,
                                   settings.RememberedOutput(app::WithEnvironment(commandLine.output)));
    controls::MidiEngine engine(selection.Factory());
    selection.Attach(engine);
    desktop::DesktopLinkOpener links;
    app::DesktopShell shell(links);

    mainwindow::PianoWindow window(engine, settings);
    window.SetOutputSelection(&selection);
    QObject::connect(&window, &mainwindow::PianoWindow::bannerClicked, &window,
                     [&] { about::OpenAboutDialog(shell, &window); });
    window.Load();
    // A logout, Ctrl+C or a closed terminal ends the program as a close
    // does: what sounds is released and the position saved.
    desktop::QuitOnSignals([&window] { window.Exit(); });
    window.show();
    mainwindow::AfterFirstFrame(window, [] { outputs::FluidSynthOutput::ReleaseStart(); });
    // When the connection to the X server breaks (the server dies, an ssh -X
    // link drops), Qt's xcb plugin calls exit(1) on this thread from inside
    // exec(): Exit() does not run and nothing here is destroyed. The guard
    // then closes the output from the exit handlers, so that an external
    // synthesizer is not left sounding a held note. Made last and so
    // destroyed first on a normal return, while the engine's port is still
    // there; made after the port opened, so that its handler runs before the
    // static objects made until now are destroyed.
    const app::SuddenExitGuard suddenExit(engine.port);
    const int status = app.exec();
    // A synthesizer dropped while it was still starting (loading a large
    // soundfont, say) finishes on a thread of its own: the program does not
    // wait for it, nor run the libraries' teardown under its feet.
    if (outputs::FluidSynthOutput::AbandonedStartUps() > 0)
        std::quick_exit(status);
    return status;
}
