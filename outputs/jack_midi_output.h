#pragma once
// A JACK MIDI output port that other programs connect to: client "klavion"
// (renamed by the server for a second instance), port "midi_out".
//
// Two threads share it, and the window's never waits for JACK: it puts each
// message in a queue that the JACK server's process thread empties into the
// port, cycle by cycle, each message at the frame of its key one period
// later (midi/message_time.h). When the server goes away, messages are dropped at
// once and the output says why; JACK is then not used again until the
// program restarts, as the JACK library cannot be trusted to reconnect.
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_output.h"
#include "app/output_request.h"

namespace klavion::outputs {

// Opens the port and, when `connectTo` is not empty, connects it to that
// JACK port. A destination that is not there leaves the port unconnected,
// for patching by hand, and `error` says so. Null when no server runs;
// `error` says why. Never starts a server. Closing the port releases every
// note it still sounds.
std::unique_ptr<midi::MidiOutput> OpenJackMidiOutput(const app::Choice& connectTo, std::string* error);

// Why JACK cannot be reached now, in a few words; empty when it can.
std::string WhyJackUnreachable();

// The JACK MIDI input ports as they are now; none when no server runs.
std::vector<std::string> JackDestinations();

}  // namespace klavion::outputs
