#pragma once
// A seeded, reproducible stream of random input through the main window's
// own event paths (keys to the focused control, mouse through its window,
// bar moves, losing the active window), checking after every release that
// nothing is left sounding or drawn pressed.
#include <cstdint>
#include <string>

namespace klavion::test {

struct SoakFigures {
    std::uint64_t seed = 0;
    long events = 0;
    long noteOns = 0;
    long releases = 0;       // velocity-0 note-ons
    long checks = 0;         // releases after which the invariants were checked
    long sentAfterClose = 0;
    bool endedByExit = false;  // a click on the exit picture ended the run early
    std::string failure;     // empty when every invariant held
};

SoakFigures RunSoak(std::uint64_t seed, long events);

}  // namespace klavion::test
