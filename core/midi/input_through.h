#pragma once
// What comes in on a MIDI input goes on: the input's own thread hands each
// message here, which passes every channel message on to the output in use
// through the output's own lane (MidiOutput::PassOn), never waiting for the
// window's thread, and queues it for the window, which lights the keys when
// it gets to them. System exclusive and real-time messages go no further.
//
// Threads: one input thread at a time (an input that closes has ended its
// thread before the next opens) calls Receive() and EndSounding(), and so
// may the window's thread while no input thread runs (an input closing
// ends what it left sounding); the window's thread calls everything else.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/midi/input_notes.h"
#include "core/midi/midi_output.h"
#include "core/midi/spsc_queue.h"

namespace klavion::midi {

struct InputMessage {
    std::uint8_t status, data1, data2;
    // Already passed on to the output by whoever received it (the JACK port
    // process passes JACK to JACK within the same cycle): only the window
    // and the other outputs still want it.
    bool passedOn = false;
};

class InputThrough {
public:
    using Wake = std::function<void()>;

    // The window's thread: how the input's thread tells the window there is
    // something for the keys; empty for nothing. Called once until the
    // window has taken what waits (TakeForKeys), so a burst of notes costs
    // the window one wake. Once this returns, the wake before is not being
    // called and will not be: the window can go.
    void SetWake(Wake wake);

    // The input's thread.
    void Receive(const InputMessage& message);
    // The input's thread, when its source has gone or the input closes:
    // every note that came in and still sounds is ended (a velocity-0
    // note-on each), on the output and on the keys.
    void EndSounding();

    // The window's thread: the output messages go on to from now on; null
    // for none. Returns once a pass-on to the previous one has finished, so
    // that it can be closed right after.
    void SetOutput(MidiOutput* output);

    // The window's thread: hands `each(message)` what came in since the last
    // call, in order. False when some did not fit in the meantime (the window
    // was held up): the keys then start again from nothing lit.
    template <typename Each>
    bool TakeForKeys(Each each)
    {
        wakePending_.store(false, std::memory_order_seq_cst);
        const bool complete = !lost_.exchange(false, std::memory_order_acq_rel);
        while (const auto message = forKeys_.TryPop())
            each(*message);
        return complete;
    }

private:
    void PassOn(const InputMessage& message);

    // Held by the input's thread only while it wakes the window (once a
    // burst), and by the window's while it changes the wake.
    std::mutex waking_;
    Wake wake_;
    std::atomic<MidiOutput*> output_{nullptr};
    std::atomic<bool> passing_{false};  // the input's thread is in PassOn
    InputNotes sounding_;               // the input's thread's
    SpscQueue<InputMessage, 4096> forKeys_;
    std::atomic<bool> lost_{false};
    std::atomic<bool> wakePending_{false};
};

}  // namespace klavion::midi
