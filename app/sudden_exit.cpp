#include "app/sudden_exit.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace klavion::app {

namespace {

// Set and cleared by the guard on the window's thread; read by the exit
// handler on whichever thread called exit(). The thread is written before
// the port is published.
std::atomic<midi::MidiOutPort*> guardedPort{nullptr};
std::thread::id guardingThread;

// Runs among the exit handlers, on the thread that called exit(): after
// those registered later (static objects made after the first guard are
// gone by then) and before those registered earlier, among them the static
// objects of the libraries loaded with the program, the outputs' too. The
// outputs' own threads (JACK's process thread, which sends the releases)
// run until the process is gone, so the close's bounded waits still end.
void CloseGuardedPort()
{
    midi::MidiOutPort* port = guardedPort.load(std::memory_order_acquire);
    if (port == nullptr || std::this_thread::get_id() != guardingThread)
        return;
    guardedPort.store(nullptr, std::memory_order_relaxed);
    port->CloseMidiOut();
}

}  // namespace

SuddenExitGuard::SuddenExitGuard(midi::MidiOutPort& port) : port_(port)
{
    // Once for the process: a handler cannot be taken back, so it finds the
    // port through guardedPort, which the guard clears as it goes.
    static const bool registered = std::atexit(CloseGuardedPort) == 0;
    (void)registered;
    guardingThread = std::this_thread::get_id();
    guardedPort.store(&port_, std::memory_order_release);
}

SuddenExitGuard::~SuddenExitGuard()
{
    midi::MidiOutPort* mine = &port_;
    guardedPort.compare_exchange_strong(mine, nullptr, std::memory_order_acq_rel);
}

}  // namespace klavion::app
