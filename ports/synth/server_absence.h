#pragma once
// How a sink on a sound server lives through the server's absence: it tells
// the program once when the server goes and once when it is back (the
// engine ends every held note then), and paces its tries to reach the
// server again: soon at first, as a restart takes a moment, then no more
// often than every few seconds.
//
// The sink's loop thread only, but Gone(), which any thread may ask.
#include <atomic>
#include <chrono>

#include "ports/synth/audio_sink.h"

namespace klavion::ports {

class ServerAbsence {
public:
    static constexpr std::chrono::milliseconds FirstPause{250};
    static constexpr std::chrono::milliseconds LongestPause{4000};

    explicit ServerAbsence(ServerConnection connection) : connection_(std::move(connection)) {}

    // The server is away: reported and told the first time only, until
    // Back().
    void Lost();
    // The pause before the next try: twice the last one, up to the longest.
    std::chrono::milliseconds NextPause();
    // A stream plays: after a loss, the server is back, and the next loss
    // is tried soon again.
    void Back();

    bool Away() const { return away_; }
    bool Gone() const { return gone_.load(std::memory_order_acquire); }

private:
    ServerConnection connection_;
    std::chrono::milliseconds nextPause_ = FirstPause;
    bool away_ = false;
    std::atomic<bool> gone_{false};  // `away_`, for other threads, once told
};

}  // namespace klavion::ports
