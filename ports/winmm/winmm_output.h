#pragma once
// Windows' MIDI output devices through winmm: the MIDI mapper (the
// system's default device) or one device chosen by its name.
#include <memory>
#include <string>
#include <vector>

#include "app/output_table.h"
#include "core/midi/midi_output.h"

namespace klavion::ports {

// Opens the device named `device`, the MIDI mapper when it is empty; a name
// that no device has gives the MIDI mapper, and `error` says so. Null when
// nothing opened; `error` then says why in the system's own words.
std::unique_ptr<midi::MidiOutput> OpenWinmmOutput(const std::string& device, std::string* error);

// Every output device by its name, each tried to tell whether it would open
// now; `connected` (the one in use) is not tried again.
std::vector<app::Destination> WinmmDevices(const std::string& connected);

}  // namespace klavion::ports
