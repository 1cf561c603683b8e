#pragma once
// The port process's JACK client: client "klavion" (renamed by the server
// for a second instance) with the ports the program asks for: "midi_out",
// fed from the shared block (bridge_block.h), and "midi_in".
//
// The JACK thread writes each of the program's messages at the frame of its
// stamp one period later (cycle_placement.h), and keeps which notes sound,
// so that they can be released however the program ends. What comes in on
// midi_in goes out on midi_out at its own frame in the same cycle, ahead of
// the program's messages of that cycle, and back to the program for its
// keys (and for an output of another system). System exclusive and
// real-time messages go no further.
//
// Echo: a connection from our own midi_out to our own midi_in would send
// every message round again for ever; it is undone as soon as it shows, and
// what comes in meanwhile is dropped. When a connection into midi_in goes
// (its program ended, it was disconnected), every note that came in and
// still sounds is ended, as it is when the input closes.
#include <memory>
#include <string>
#include <vector>

#include "ports/jack/bridge_block.h"

namespace klavion::ports {

class JackPort {
public:
    // Opens the client, with no port yet. `block->state` says how it went;
    // null unless it plays. `wakeUp` is written a byte once the server goes
    // away (1) or the connections change (3); `received` is the eventfd that
    // tells the program the input has something for it. `name`, when not
    // empty, is the client name a port process before this one held: taken
    // again once the server has let go of it (a second or so at most).
    static std::unique_ptr<JackPort> Open(jack_bridge::Block& block, int wakeUp, int received,
                                          const std::string& name = {});
    ~JackPort();

    // One line of the lifeline (bridge_block.h): opens or closes a port,
    // connecting it as asked; `block->destination` or `block->source` says
    // how the connection went.
    void Carry(const std::string& request);
    // After a change of connections: undoes a connection from our output to
    // our input.
    void TendConnections();
    // Closes both ports: once what was queued before has gone out, releases
    // every note still sounding, and waits (briefly, at most) for the
    // releases to reach the destination. Then the client closes, unless the
    // server has gone.
    void ReleaseAll();

private:
    struct Impl;
    explicit JackPort(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Whether a JACK server answers: empty when it does, else why not.
std::string WhyNoJackServer();

// The JACK MIDI ports as they are now, inputs (destinations) or outputs
// (sources); none when no server runs.
std::vector<std::string> JackMidiPorts(bool inputs);

}  // namespace klavion::ports
