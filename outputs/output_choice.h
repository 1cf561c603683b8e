#pragma once
#include <memory>

#include "midi/midi_output.h"

namespace klavion::outputs {

// Opens the output that KLAVION_MIDI_OUT names (the built-in synthesizer by
// default). One that cannot be opened is reported in one line on stderr and
// gives null, which leaves the program running silently.
std::unique_ptr<midi::MidiOutput> OpenChosenOutput();

}  // namespace klavion::outputs
