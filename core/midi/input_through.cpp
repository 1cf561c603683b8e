#include "core/midi/input_through.h"

#include <thread>

namespace klavion::midi {

void InputThrough::Receive(const InputMessage& message)
{
    if (!IsChannelMessage(message.status))
        return;
    sounding_.Apply(message.status, message.data1, message.data2);
    if (!message.passedOn)
        PassOn(message);
    if (!forKeys_.TryPush(message))
        lost_.store(true, std::memory_order_release);
    if (!wakePending_.exchange(true, std::memory_order_seq_cst)) {
        const std::lock_guard lock(waking_);
        if (wake_)
            wake_();
    }
}

void InputThrough::SetWake(Wake wake)
{
    const std::lock_guard lock(waking_);
    wake_ = std::move(wake);
}

void InputThrough::EndSounding()
{
    const InputNotes sounding = sounding_;
    sounding.ForEach([this](int channel, int note) {
        Receive({static_cast<std::uint8_t>(NoteOn | channel), static_cast<std::uint8_t>(note), 0, false});
    });
}

// The window's thread clears `output_` and then waits while `passing_` is
// set; this thread sets `passing_` and then reads `output_`. Both in one
// total order (sequentially consistent), so that either this thread sees the
// new output, or the window's sees it passing and waits for it.
void InputThrough::PassOn(const InputMessage& message)
{
    passing_.store(true, std::memory_order_seq_cst);
    if (MidiOutput* output = output_.load(std::memory_order_seq_cst))
        output->PassOn(message.status, message.data1, message.data2);
    passing_.store(false, std::memory_order_seq_cst);
}

void InputThrough::SetOutput(MidiOutput* output)
{
    output_.store(output, std::memory_order_seq_cst);
    // A pass-on lasts as long as one non-blocking send.
    while (passing_.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

}  // namespace klavion::midi
