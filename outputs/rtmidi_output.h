#pragma once
// A MIDI output port that other programs and hardware synthesizers connect
// to, through JACK or the ALSA sequencer: client "klavion", port "midi_out".
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_output.h"
#include "outputs/output_choice.h"

namespace klavion::outputs {

enum class MidiSystem { Jack, Alsa };

// Opens the port and, when `connectTo` is not empty, connects it to that
// destination (a JACK port name; an ALSA "client:port" or client name). A
// destination that is not there leaves the port unconnected, for patching by
// hand, and `error` says so. Null when the server or sequencer cannot be
// reached; `error` says why. Never starts a JACK server. Closing the port
// releases every note it still sounds.
std::unique_ptr<midi::MidiOutput> OpenRtMidiOutput(MidiSystem system, const Choice& connectTo,
                                                   std::string* error);

// Why `system` cannot be reached now, in a few words; empty when it can.
std::string WhyUnreachable(MidiSystem system);

// The destination ports of `system` as they are now, named as `connectTo`
// takes them; none when the system cannot be reached.
std::vector<std::string> DestinationPorts(MidiSystem system);

}  // namespace klavion::outputs
