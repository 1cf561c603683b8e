#pragma once
// The Windows MIDI mapper, the user's default MIDI output on Windows.
#include <memory>
#include <string>

#include "midi/midi_output.h"

namespace klavion::outputs {

// Opens the MIDI mapper; null when it cannot be opened, `error` then says why.
std::unique_ptr<midi::MidiOutput> OpenWinmmOutput(std::string* error);

}  // namespace klavion::outputs
