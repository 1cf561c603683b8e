#include "frontends/qt/program_window.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <memory>
#include <utility>

#include "frontends/qt/about/about_dialog.h"
#include "frontends/qt/desktop/quit_signals.h"
#include "frontends/qt/mainwindow/first_frame.h"

namespace klavion::qt {

namespace {

// The longest the window waits to be drawn before `drawn` runs all the same.
constexpr std::chrono::milliseconds DrawnAtTheLatest{1000};

}  // namespace

ProgramWindow::ProgramWindow(app::Program& program)
    : window_(program.engine(), program.settings())
{
    window_.SetProgram(&program);
    window_.ShowInput(program.through());
    window_.TakeWork(program.worker());
    QObject::connect(&window_, &mainwindow::PianoWindow::bannerClicked, &window_,
                     [this] { about::OpenAboutDialog(shell_, &window_); });
}

void ProgramWindow::Show(std::function<void()> drawn)
{
    // A logout, Ctrl+C or a closed terminal ends the program as a close
    // does: what sounds is released and the position saved.
    desktop::QuitOnSignals([this] { window_.Exit(); });
    window_.show();
    // Whichever comes first: the first frame, or the time a window that is
    // not drawn at once (started minimized) is given.
    auto once = std::make_shared<std::function<void()>>(std::move(drawn));
    const auto run = [once] {
        if (const auto first = std::exchange(*once, {}))
            first();
    };
    mainwindow::AfterFirstFrame(window_, run);
    QTimer::singleShot(DrawnAtTheLatest, &window_, run);
}

int ProgramWindow::Loop() { return QApplication::exec(); }

}  // namespace klavion::qt
