#pragma once
// An ALSA sequencer port that other programs and hardware synthesizers
// connect to: client "klavion", port "midi_out", through RtMidi. Its sends
// never wait: the sequencer is opened non-blocking, and a message that finds
// its pool full is dropped.
#include <memory>
#include <string>
#include <vector>

#include "core/midi/midi_output.h"
#include "app/output_request.h"

namespace klavion::ports {

// Opens the port and, when `connectTo` is not empty, connects it to that
// destination (a "client:port" or a client name). A destination that is not
// there leaves the port unconnected, for patching by hand, and `error` says
// so. Null when the sequencer cannot be opened; `error` says why. Closing
// the port releases every note it still sounds.
std::unique_ptr<midi::MidiOutput> OpenAlsaMidiOutput(const app::Choice& connectTo, std::string* error);

// Why the sequencer cannot be reached now, in a few words; empty when it can.
std::string WhyAlsaUnreachable();

// The sequencer's destination ports as they are now, named as `connectTo`
// takes them; none when it cannot be reached.
std::vector<std::string> AlsaDestinations();

}  // namespace klavion::ports
