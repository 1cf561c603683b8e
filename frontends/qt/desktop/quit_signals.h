#pragma once
// SIGTERM (logout, shutdown), SIGINT (Ctrl+C in a terminal) and SIGHUP (the
// terminal closed) end the program the way closing its window does: not in
// the signal handler, where almost nothing is safe, but in the event loop,
// woken through a pipe.
#include <functional>

namespace klavion::desktop {

// From then on the three signals call `quit` on the event loop's thread; a
// second signal while quitting calls it again. Call once, after the
// application object exists. False when the signals could not be caught.
bool QuitOnSignals(std::function<void()> quit);

}  // namespace klavion::desktop
