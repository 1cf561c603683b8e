#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "about/about_dialog.h"
#include "mainwindow/piano_window.h"
#include "midi/midi_engine.h"
#include "platform/font_substitutes.h"
#include "platform/key_preview.h"
#include "platform/midi_mapper_choice.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/system_midi_out.h"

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
    EnsureRuntimeDir();
    // Every pointer move counts: merged moves could skip a key the drag
    // crossed while the program was busy.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    klavion::platform::InstallFontSubstitutes();
    klavion::platform::UseDetectableKeyRepeat();

    klavion::platform::SystemMidiOut midiOut(klavion::platform::MidiMapperFactory());
    klavion::midi::MidiEngine engine(midiOut);
    klavion::platform::IniSettingsStore settings;

    klavion::platform::DesktopShell shell;

    klavion::mainwindow::PianoWindow window(engine, settings);
    QObject::connect(&window, &klavion::mainwindow::PianoWindow::bannerClicked, &window,
                     [&] { klavion::about::OpenAboutDialog(shell, &window); });
    window.Load();
    window.show();
    return app.exec();
}
