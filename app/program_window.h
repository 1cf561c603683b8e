#pragma once
// What the program asks of a front-end's main window as it runs it from
// start to finish (Program::Run). The window is made over the program's
// parts (its engine, settings, menu, status, input and worker) and keeps
// them in view; its own events run the shared start-up and exit sequences
// over them (startup_sequence.h, exit_sequence.h).
#include <functional>

namespace klavion::app {

class ProgramWindow {
public:
    virtual ~ProgramWindow() = default;

    // The load event: the start-up sequence, which opens the output. Before
    // the window shows.
    virtual void Load() = 0;
    // Shows the window. `drawn` runs once, on the window's thread, when the
    // window has drawn its first frame or shortly after showing, whichever
    // comes first: a window started minimized draws nothing at first.
    virtual void Show(std::function<void()> drawn) = 0;
    // Runs the window's loop until its exit sequence (the close box, the
    // exit sign, a logout) ends the program; the program's exit status.
    virtual int Loop() = 0;
};

}  // namespace klavion::app
