#pragma once
// The JACK port process (jack/jack_port.h) as the program shares it between
// the JACK output and the JACK input: both ports belong to one client,
// "klavion", so the one process runs while either is open, and ends (its
// lifeline closed) when the last lets go. Join(), Ask(), Trouble() and
// RunningClientName() may be called from any thread (the window's, and the
// worker's that opens the input); the block's queues say their own threads.
//
// A port process that ends unasked while its server runs (a crash, the
// out-of-memory killer) is started again at once by a thread of the
// session's, under the same client name and with the ports and connections
// asked of the one before; the session says so in one line, and tells the
// output (SetRenewed) and the input (Restarts) once the new one plays. One
// that keeps ending is left ended after a few tries.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ports/jack/bridge_block.h"
#include "ports/jack/port_process.h"
#include "ports/restart_limit.h"

namespace klavion::ports {

class JackSession {
public:
    // The session running now, or a new one once its client plays; null
    // when no server runs, with why in `error` (said for `purpose`: "MIDI
    // output"). Never starts a server.
    static std::shared_ptr<JackSession> Join(const std::string& purpose, std::string* error);
    // Closes the lifeline: the port process releases what sounds and ends,
    // `longest` at most.
    ~JackSession();
    JackSession(const JackSession&) = delete;
    JackSession& operator=(const JackSession&) = delete;

    // The name of the client of the session running now ("klavion",
    // "klavion-01"); empty when none runs.
    static std::string RunningClientName();

    jack_bridge::Block& Block() const;
    // The eventfd the port process writes when the input has something, and
    // the session once a new port process plays.
    int InputWake() const { return inputWake_; }

    // Sends one request line (bridge_block.h) and waits until it has been
    // carried out; false when the port process did not answer in time. The
    // ports asked for are asked again of a port process started again.
    bool Ask(const std::string& request);

    // Why its ports cannot pass anything (the server or the process has
    // gone, the process is being started again), in a few words; empty
    // while they can.
    std::string Trouble() const;
    // How the port process ended and was started again, in a few words;
    // empty while the first one runs.
    std::string Notice() const;

    // Called on the session's thread each time a port process started again
    // plays with the ports and connections of the one before; empty for
    // nothing. Once this returns, the one before is not being called and
    // will not be. Any thread.
    void SetRenewed(std::function<void()> renewed);
    // How many port processes were started again so far. Any thread.
    std::uint32_t Restarts() const { return restarts_.load(std::memory_order_acquire); }

private:
    class SharedBlock;
    JackSession(std::unique_ptr<SharedBlock> shared, int inputWake, port_process::Running process);
    std::string WaitForStart(const std::string& purpose);
    // True once the port process has ended for good (its server went, it
    // kept ending).
    bool Over() const;

    // The session's thread: watches the lifeline, which closes only when
    // the port process ends.
    void Watch();
    // The session's thread: one that ended with `waitStatus` is replaced;
    // false when it is left ended.
    bool Restart(int waitStatus);
    // The session's thread: waits until a new port process plays and has
    // carried out the requests up to `target`; false with `trouble_` set
    // when it will not, true too when it ended meanwhile (the watch sees it).
    bool WaitForRestart(std::uint32_t target);
    void GiveUp(const std::string& why);

    std::unique_ptr<SharedBlock> shared_;
    int inputWake_;
    // What the session's thread changes as it starts a port process again,
    // and the window's thread reads.
    mutable std::mutex mutex_;
    port_process::Running process_;
    std::uint32_t asked_ = 0;
    bool ended_ = false;       // reaped
    std::string outputLine_;   // the output's request in effect; empty for none
    std::string inputLine_;    // the input's
    std::string trouble_;
    std::string notice_;
    std::atomic<bool> over_{false};

    // Held while `renewed_` is called, and while it changes.
    std::mutex renewing_;
    std::function<void()> renewed_;
    std::atomic<std::uint32_t> restarts_{0};

    RestartLimit limit_;  // the session's thread's
    int stop_ = -1;       // an eventfd: the session's thread ends
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};

}  // namespace klavion::ports
