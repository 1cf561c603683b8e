/*
 * Turns termination signals into a call of `quit` from the Qt event loop. The handler only writes
 * a byte to a pipe, as little else is allowed in a signal handler; a notifier on the reading end
 * then makes the call. The application object must exist first, as it owns the notifier.
 */
#include "frontends/qt/desktop/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace klavion::desktop {

namespace {

int wakeWrite = -1;  // the pipe's writing end, for the handler

extern "C" void OnQuitSignal(int)
{
    // write may change errno under the interrupted code.
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: with the pipe full a wake is already pending.
    [[maybe_unused]] const ssize_t wrote = write(wakeWrite, &byte, 1);
    errno = saved;
}

}  // namespace

bool QuitOnSignals(std::function<void()> quit)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    wakeWrite = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = fds[0], quit = std::move(quit)] {
        char bytes[16];
        // Emptied fully, or the notifier would fire again; signals close together may share one
        // call.
        while (read(fd, bytes, sizeof bytes) > 0) {
        }
        quit();
    });
    struct sigaction action{};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool caught = true;
    // `caught` is tested last so that one failure does not skip the remaining signals.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        caught = sigaction(signal, &action, nullptr) == 0 && caught;
    return caught;
}

}  // namespace klavion::desktop
