#pragma once
// A MIDI output port that other programs and hardware synthesizers connect
// to, through JACK or the ALSA sequencer: client "klavion", port "midi_out".
#include <memory>
#include <string>

#include "midi/midi_output.h"

namespace klavion::outputs {

enum class MidiSystem { Jack, Alsa };

// Opens the port and, when `connectTo` is not empty, connects it to that
// destination (a JACK port name; an ALSA "client:port" or client name).
// Null when the server or sequencer cannot be reached; `error` says why.
// Never starts a JACK server. Closing the port releases every note it still
// sounds.
std::unique_ptr<midi::MidiOutput> OpenRtMidiOutput(MidiSystem system, const std::string& connectTo,
                                                   std::string* error);

}  // namespace klavion::outputs
