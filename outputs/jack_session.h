#pragma once
// The JACK port process (jack/jack_port.h) as the program shares it between
// the JACK output and the JACK input: both ports belong to one client,
// "klavion", so the one process runs while either is open, and ends (its
// lifeline closed) when the last lets go. Join(), Ask(), Trouble() and
// RunningClientName() may be called from any thread (the window's, and the
// worker's that opens the input); the block's queues say their own threads.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "outputs/jack/bridge_block.h"
#include "outputs/jack/port_process.h"

namespace klavion::outputs {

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
    // The eventfd the port process writes when the input has something.
    int InputWake() const { return inputWake_; }

    // Sends one request line (bridge_block.h) and waits until it has been
    // carried out; false when the port process did not answer in time.
    bool Ask(const std::string& request);

    // Why its ports cannot pass anything (the server or the process has
    // gone), in a few words; empty while they can.
    std::string Trouble() const;

private:
    class SharedBlock;
    JackSession(std::unique_ptr<SharedBlock> shared, int inputWake, port_process::Running process);
    std::string WaitForStart(const std::string& purpose);

    std::unique_ptr<SharedBlock> shared_;
    int inputWake_;
    port_process::Running process_;
    // Requests go out in the order of their numbers.
    std::mutex asking_;
    std::uint32_t asked_ = 0;
    mutable std::atomic<bool> ended_{false};  // reaped
};

}  // namespace klavion::outputs
