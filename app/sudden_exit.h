#pragma once
// The process can end without the exit sequence: a library calls exit()
// (Qt's X11 plugin does when the connection to the display breaks), and the
// objects of main() are never destroyed. An external synthesizer would then
// sound every held note on for good.
#include "core/midi/midi_out_port.h"

namespace klavion::app {

// While one lives, an exit() on the thread that made it closes the port's
// output first, which lets go of every note it sounds (the external outputs
// release them through their port as they close). An exit() on another
// thread leaves the port alone: the window's thread may still be using it.
//
// Made on the window's thread, the one that makes every call into the port,
// once that port is open, and destroyed before the port: the normal end
// destroys it on leaving main(), before the exit handlers run, so that they
// never touch a port that is gone. One at a time.
class SuddenExitGuard {
public:
    explicit SuddenExitGuard(midi::MidiOutPort& port);
    ~SuddenExitGuard();
    SuddenExitGuard(const SuddenExitGuard&) = delete;
    SuddenExitGuard& operator=(const SuddenExitGuard&) = delete;

private:
    midi::MidiOutPort& port_;
};

}  // namespace klavion::app
