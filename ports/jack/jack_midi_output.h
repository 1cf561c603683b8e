#pragma once
// A JACK MIDI output port that other programs connect to: client "klavion"
// (renamed by the server for a second instance), port "midi_out".
//
// The JACK client lives in a port process of its own (jack/jack_port.h),
// shared with the JACK input (jack_session.h), fed through shared memory: the window's thread never waits for JACK, and
// a JACK library gone wrong (a server that went away under it) never takes
// the program with it. Each message goes out at the frame of its key one
// period later (core/midi/message_time.h). When the server goes away, messages
// are dropped at once and the output says why; choosing JACK again starts a
// new port process, which plays once a server runs again. A port process
// that ends while its server runs is started again under the output
// (jack_session.h), which then tells the window (MidiOutput::SetRenewed).
// However the program ends, the port process releases every note it still
// sounds.
#include <memory>
#include <string>
#include <vector>

#include "core/midi/midi_output.h"
#include "app/output_request.h"

namespace klavion::ports {

// Opens the port and, when `connectTo` is not empty, connects it to that
// JACK port. A destination that is not there leaves the port unconnected,
// for patching by hand, and `error` says so. Null when no server runs;
// `error` says why. Never starts a server.
std::unique_ptr<midi::MidiOutput> OpenJackMidiOutput(const app::Choice& connectTo, std::string* error);

// Why JACK cannot be reached now, in a few words; empty when it can.
std::string WhyJackUnreachable();

// The JACK MIDI input ports as they are now; none when no server runs.
std::vector<std::string> JackDestinations();

}  // namespace klavion::ports
