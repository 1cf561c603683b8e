#pragma once
// The queues of MIDI messages between the window's thread and an output's
// thread (the synthesizer's, the JACK port process's): the window's thread
// puts messages in, the other thread takes them out in the same order.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/midi/message_time.h"
#include "core/midi/spsc_queue.h"

namespace klavion::ports {

// The queue itself lives in the core, which the MIDI input's pass-through
// uses too.
template <typename T, std::size_t Capacity>
using MessageQueue = midi::SpscQueue<T, Capacity>;

// A short MIDI message as the queues carry it, with the time of the input
// event that caused it.
struct ShortMessage {
    std::uint8_t status, data1, data2;
    midi::Stamp when = 0;
    // A message from the MIDI input that has already gone out on the output
    // (the JACK port process passes JACK to JACK itself).
    bool passedOn = false;
    // Stands for messages that did not fit: every note off, on every
    // channel, in its place among the others.
    bool IsAllNotesOff() const { return status == 0; }
};

// The sender's side of a queue of MIDI messages that never blocks the
// window's thread: a message that does not fit is dropped, and an
// all-notes-off takes its place as soon as there is room again, so that no
// note whose release was dropped can hang.
template <std::size_t Capacity>
class MidiMessageQueue {
public:
    // Producer only. How many entries went in: 0, 1, or 2 with the
    // all-notes-off for what was dropped before.
    int Push(const ShortMessage& message)
    {
        int pushed = 0;
        if (lost_) {
            if (!queue_.TryPush({0, 0, 0, message.when}))
                return 0;
            lost_ = false;
            ++pushed;
        }
        if (queue_.TryPush(message))
            return pushed + 1;
        lost_ = true;
        return pushed;
    }

    // Consumer only.
    std::optional<ShortMessage> TryPop() { return queue_.TryPop(); }

private:
    MessageQueue<ShortMessage, Capacity> queue_;
    bool lost_ = false;  // the producer's
};

}  // namespace klavion::ports
