#pragma once
// What the program's start and finish ask of a platform whose outputs
// include one that starts slowly on a thread of its own (the built-in
// synthesizer reading its soundfont). Apart from the table of outputs,
// which only lists what there is to open.
#include <chrono>

namespace klavion::app {

class StartHooks {
public:
    virtual ~StartHooks() = default;

    // Once, before any thread starts: what the outputs' libraries need of
    // the environment.
    virtual void PrepareEnvironment() const {}
    // An output that starts slowly waits until the window has drawn,
    // `longest` at most, or until ReleaseStart().
    virtual void HoldBackStart(std::chrono::milliseconds longest) const { (void)longest; }
    virtual void ReleaseStart() const {}
    // What the program's end does with its exit status: an output dropped
    // while it still finishes its start on a thread of its own ends the
    // process at once, without the libraries' teardown under its feet.
    virtual int Finish(int status) const { return status; }
};

// A platform whose outputs all start at once: nothing to prepare or hold.
inline const StartHooks& NoStartHooks()
{
    static const StartHooks none;
    return none;
}

}  // namespace klavion::app
