#pragma once
// What the program and its JACK port process share: a block of shared memory
// that the program writes MIDI messages into and the port process's JACK
// thread reads out, neither waiting for the other, and what the port process
// says of itself. The JACK client lives in a process of its own because the
// JACK library cannot be trusted once a server has gone under a client (its
// close crashes or hangs, a new client plays stale buffers): a port process
// that goes wrong is simply ended, and the next one starts clean.
#include <atomic>
#include <cstdint>

#include "outputs/message_queue.h"

namespace klavion::outputs::jack_bridge {

// How far the port process has come; it only ever moves on.
enum class State : std::uint32_t {
    Starting,
    Playing,   // the port is open and active
    NoServer,  // no JACK server runs
    Refused,   // the server refused the port
    Gone,      // the server went away while it played
};

// What became of the destination asked for at start.
enum class Destination : std::uint32_t { None, Connected, NotFound, Refused };

// Far more than hands and a keyboard send between two cycles.
constexpr std::size_t QueueLength = 1024;

struct Block {
    // The program's thread to the port process's JACK thread.
    MidiMessageQueue<QueueLength> queue;
    // Written by the port process.
    std::atomic<State> state{State::Starting};
    std::atomic<Destination> destination{Destination::None};
};

// Both processes reach the block's atomics without a lock.
static_assert(std::atomic<State>::is_always_lock_free && std::atomic<Destination>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free);

// How the program hands the block and its lifeline to the port process: the
// block on this descriptor, and the lifeline (a pipe whose other end only
// the program holds) on standard input. The lifeline's end, at the program's
// close or its death, tells the port process to release what sounds and go.
constexpr int BlockDescriptor = 3;

}  // namespace klavion::outputs::jack_bridge
