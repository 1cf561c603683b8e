#pragma once
// Where the MIDI engine's short messages go: the built-in synthesizer, a port
// that other programs connect to, the system's MIDI mapper, or nowhere. An
// output is open for as long as it exists; dropping it closes it.
#include <cstdint>
#include <functional>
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
    // How the output differs from what was asked while it sounds (it was
    // opened afresh under the program), in a few words; empty when it does
    // not.
    virtual std::string Notice() const { return {}; }
    // How the output tells the window's thread that it was opened afresh
    // under the program (the process that holds it ended and another took
    // its place): the window then sends it what a new output hears first
    // (the channel's instrument and pan) and lets go of the keys it holds.
    // `renewed` is called on a thread of the output's; empty for nothing.
    // Once this returns, the one before is not being called and will not
    // be. An output that is never opened afresh ignores it.
    virtual void SetRenewed(std::function<void()> renewed) { (void)renewed; }
};

}  // namespace klavion::midi
