#pragma once
// When a message was caused: the time of the input event (a key, a click, a
// drag over a key) that made the window's thread send it. Outputs that play
// on a clock of their own (a JACK cycle, the synthesizer's periods) place
// each message by it, one period later, so that every note keeps the same
// delay after its key however the window's thread and the device's cycles
// happen to fall.
//
// The clock is the steady clock in nanoseconds since its epoch (on Linux,
// CLOCK_MONOTONIC: the clock JACK and PipeWire keep their own times on).
#include <cstdint>

namespace klavion::midi {

using Stamp = std::int64_t;

// The steady clock now.
Stamp Now();

// While one lives on a thread, messages sent from that thread are stamped
// with `when`: a front-end makes one around handing an input event on.
// Scopes nest; the innermost counts.
class InputEventScope {
public:
    explicit InputEventScope(Stamp when);
    ~InputEventScope();
    InputEventScope(const InputEventScope&) = delete;
    InputEventScope& operator=(const InputEventScope&) = delete;

private:
    Stamp outer_;
};

// The stamp of a message sent now from this thread: the input event being
// handed on, else now.
Stamp MessageStamp();

// An event's time as a window system gives it, in milliseconds on a 32-bit
// counter (the X server's time), turned into a stamp, given the steady clock
// `now` at which the event is handled. Where the counter runs on the same
// clock (a local X server, a Wayland compositor), the event happened within
// the millisecond it names: the stamp is `now` when handled within it, else
// the end of it. A counter that cannot be of this clock (ahead of `now`, or a
// second or more behind, as a remote display's is) gives `now`.
Stamp StampOfEventMillis(std::uint32_t eventMillis, Stamp now);

}  // namespace klavion::midi
