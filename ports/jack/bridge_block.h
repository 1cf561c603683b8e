#pragma once
// What the program and its JACK port process share: a block of shared memory
// that the program writes MIDI messages into and the port process's JACK
// thread reads out, and the JACK thread writes what came in on the MIDI
// input into for the program, neither side waiting for the other; and what
// the port process says of itself. The program asks for its ports (the
// output, the input) a line at a time on the lifeline (Request*). The JACK client lives in a process of its own because the
// JACK library cannot be trusted once a server has gone under a client (its
// close crashes or hangs, a new client plays stale buffers): a port process
// that goes wrong is simply ended, and the next one starts clean.
#include <atomic>
#include <cstdint>

#include "ports/message_queue.h"

namespace klavion::ports::jack_bridge {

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
    // The program's window thread to the port process's JACK thread: the
    // output's messages.
    MidiMessageQueue<QueueLength> queue;
    // The program's input thread to the JACK thread: an input of another
    // system (ALSA) passed on to the JACK output.
    MidiMessageQueue<QueueLength> passed;
    // The JACK thread to the program's input thread: every channel message
    // that came in on the input, `passedOn` when it already went out on the
    // output in the same cycle. The JACK thread writes the wake descriptor
    // when `receivedWake` was clear; the reader clears it before it reads.
    MidiMessageQueue<QueueLength> received;
    std::atomic<bool> receivedWake{false};
    // Written by the port process.
    std::atomic<State> state{State::Starting};
    std::atomic<Destination> destination{Destination::None};  // the output's, as last asked
    std::atomic<Destination> source{Destination::None};       // the input's, as last asked
    std::atomic<std::uint32_t> answered{0};                   // requests carried out
    // The client's name as the server gave it ("klavion", "klavion-01"),
    // written before `state` says Playing.
    char clientName[128] = {};
};

// Both processes reach the block's atomics without a lock.
static_assert(std::atomic<State>::is_always_lock_free && std::atomic<Destination>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<std::uint32_t>::is_always_lock_free);

// How the program hands the block and its lifeline to the port process: the
// block on this descriptor, and the lifeline (a pipe whose other end only
// the program holds) on standard input. The lifeline's end, at the program's
// close or its death, tells the port process to release what sounds and go.
constexpr int BlockDescriptor = 3;
// The descriptor (an eventfd) the JACK thread writes when the input has
// something for the program.
constexpr int WakeDescriptor = 4;

// The lines of the lifeline, each ending in a newline; the port process
// counts each in `answered` once carried out.
constexpr const char* RequestOutput = "output";     // + " DESTINATION" (may be empty): open midi_out
constexpr const char* RequestNoOutput = "output-off";  // release what it sounds, close it
constexpr const char* RequestInput = "input";        // + " SOURCE" (may be empty): open midi_in
constexpr const char* RequestNoInput = "input-off";  // end what came in and sounds, close it

}  // namespace klavion::ports::jack_bridge
