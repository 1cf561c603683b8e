#pragma once
// The port process's JACK client: client "klavion" (renamed by the server
// for a second instance), port "midi_out", fed from the shared block
// (bridge_block.h). Its JACK thread writes each message at the frame of its
// stamp one period later (cycle_placement.h), and keeps which notes sound,
// so that they can be released however the program ends.
#include <memory>
#include <string>
#include <vector>

#include "outputs/jack/bridge_block.h"

namespace klavion::outputs {

class JackPort {
public:
    // Opens the client and its port and starts playing from `block`;
    // connects to `destination` unless it is empty. `block->state` says how
    // it went; null unless it plays. `serverGone` is written a byte once the
    // server goes away.
    static std::unique_ptr<JackPort> Open(jack_bridge::Block& block, const std::string& destination,
                                          int serverGone);
    ~JackPort();

    // Once what was queued before has gone out, releases every note still
    // sounding, and waits (briefly, at most) for the releases to reach the
    // destination. Then the client closes, unless the server has gone.
    void ReleaseAll();

private:
    struct Impl;
    explicit JackPort(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Whether a JACK server answers: empty when it does, else why not.
std::string WhyNoJackServer();

// The JACK MIDI input ports as they are now; none when no server runs.
std::vector<std::string> JackMidiInputs();

}  // namespace klavion::outputs
