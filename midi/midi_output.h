#pragma once
// Where the MIDI engine's short messages go: the built-in synthesizer, a port
// that other programs connect to, the system's MIDI mapper, or nowhere. An
// output is open for as long as it exists; dropping it closes it.
#include <cstdint>
#include <string>

namespace klavion::midi {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // One short message: status byte, then its data bytes 0..127 (data2 is
    // 0 for a program change). Called on the user-interface thread; never
    // blocks for long and reports nothing: a failed send is silence.
    virtual void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // A channel message from the MIDI input, passed on unchanged and in
    // order. Called on the input's thread while the window's thread may be
    // in Send(): the two never wait for each other (each output keeps a
    // lane of its own for it). An output that has none drops it.
    virtual void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        (void)status;
        (void)data1;
        (void)data2;
    }
    // Why the output cannot sound although it opened (its sound device or
    // instruments failed to load, say), in a few words; empty while it can.
    virtual std::string Trouble() const { return {}; }
};

}  // namespace klavion::midi
