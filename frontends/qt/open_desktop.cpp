#include "frontends/qt/open_desktop.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/report/report.h"
#include "frontends/qt/desktop/display_platform.h"
#include "frontends/qt/desktop/display_reach.h"
#include "frontends/qt/desktop/stamping_application.h"
#include "frontends/qt/desktop/x11_key_repeat.h"
#include "frontends/qt/widgets/accessibility.h"
#include "frontends/qt/widgets/fonts.h"

namespace klavion::qt {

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

std::unique_ptr<QApplication> OpenDesktop(int& argc, char** argv, const app::PortTables& ports)
{
    if (!desktop::CanShowWindows()) {
        report::Line(desktop::NoDisplayReport);
        return nullptr;
    }
    // The environment is set here, once, before any thread can read it.
    EnsureRuntimeDir();
    ports.PrepareEnvironment();
    desktop::ChoosePlatform();
    // Every pointer move counts: merged moves could skip a key the drag
    // crossed while the program was busy.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    auto application = std::make_unique<desktop::StampingApplication>(argc, argv);
    widgets::InstallAccessibility();
    // Ties the window to its desktop entry (and so to its icon) on desktops
    // that match windows to entries by name.
    QGuiApplication::setDesktopFileName("io.github.korvath.klavion");
    widgets::InstallFontSubstitutes();
    desktop::UseDetectableKeyRepeat();
    return application;
}

}  // namespace klavion::qt
