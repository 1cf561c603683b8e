#pragma once
// One opened MIDI destination behind the system MIDI calls: the built-in
// synthesizer, an external port, or nothing at all.
#include <cstdint>

namespace klavion::platform {

class MidiOutputDevice {
public:
    virtual ~MidiOutputDevice() = default;
    // `message` is a packed short message: status in byte 0, data in bytes 1 and 2.
    virtual void Send(std::uint32_t message) = 0;
};

// Accepts every message and does nothing: for silent runs and tests.
class NullMidiDevice final : public MidiOutputDevice {
public:
    void Send(std::uint32_t) override {}
};

}  // namespace klavion::platform
