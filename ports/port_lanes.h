#pragma once
// One MIDI port that the window's thread (its sends) and the input's thread
// (what it passes on) share without ever waiting for each other: each puts
// its message in a lane of its own, and whichever finds the port free
// writes what waits in both lanes, its own and the other's, before letting
// go. A message never waits for more than the writes the holder is doing.
// Each lane keeps its own order; between the lanes, the order they come
// in. The notes written are tracked here, so that closing the port ends
// them (an external synthesizer outlives this program).
//
// Threads: Send() from one thread at a time, PassOn() from one thread at a
// time (the two may be the same); the write function is called by either,
// never by both at once. Close() once neither sends any more.
#include <atomic>
#include <cstdint>
#include <functional>

#include "core/midi/midi_message.h"
#include "core/midi/sounding_notes.h"
#include "ports/message_queue.h"

namespace klavion::ports {

class PortLanes {
public:
    using Write = std::function<void(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)>;

    // `write` hands one message to the port; it must not block for long.
    explicit PortLanes(Write write) : write_(std::move(write)) {}
    PortLanes(const PortLanes&) = delete;
    PortLanes& operator=(const PortLanes&) = delete;

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) { Put(window_, status, data1, data2); }
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) { Put(input_, status, data1, data2); }

    // Writes what still waits, then a velocity-0 note-on for every note
    // still sounding.
    void Close()
    {
        WriteWaiting();
        sounding_.ReleaseAll(write_);
    }

private:
    // Far more than one burst from a keyboard: a lane fills only while the
    // port does not take what is written.
    using Lane = MidiMessageQueue<1024>;

    void Put(Lane& lane, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        lane.Push({status, data1, data2});
        WriteWaiting();
    }

    // Whoever takes `busy_` writes both lanes, lets go, and looks again:
    // a message put in while it held the port is written by the one who put
    // it (it finds the port free) or by the holder (it sees the message).
    // The two fences make that so: of a put and a letting go, the later
    // sees the earlier.
    void WriteWaiting()
    {
        for (;;) {
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (busy_.exchange(true, std::memory_order_acquire))
                return;
            Drain(window_);
            Drain(input_);
            busy_.store(false, std::memory_order_release);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (window_.Empty() && input_.Empty())
                return;
        }
    }

    // The holder of `busy_`.
    void Drain(Lane& lane)
    {
        while (const auto message = lane.TryPop()) {
            if (message->IsAllNotesOff()) {
                // Messages that did not fit: end every note of every channel.
                for (int channel = 0; channel < midi::ChannelCount; ++channel)
                    WriteOne(static_cast<std::uint8_t>(midi::ControlChange | channel), midi::AllNotesOffController, 0);
            } else {
                WriteOne(message->status, message->data1, message->data2);
            }
        }
    }
    void WriteOne(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        sounding_.Apply(status, data1, data2);
        write_(status, data1, data2);
    }

    const Write write_;
    std::atomic<bool> busy_{false};
    Lane window_;  // the window's thread puts, the holder takes
    Lane input_;   // the input's thread puts, the holder takes
    midi::SoundingNotes sounding_;  // the holder's
};

}  // namespace klavion::ports
