#pragma once
// Windows' MIDI input devices through winmm, one chosen by its name. A
// device is often taken by one program alone: nothing opens unless the user
// chose one.
#include <memory>
#include <string>
#include <vector>

#include "app/output_table.h"
#include "core/midi/input_through.h"
#include "core/midi/midi_input.h"

namespace klavion::ports {

// Opens the device named `device` and hands what comes in to `through`
// (which outlives the input) on a thread of the input's own. An empty name
// opens nothing, quietly; a name no device has opens nothing either, and
// `error` says so. Null when the device refuses; `error` then says why in
// the system's own words.
std::unique_ptr<midi::MidiInput> OpenWinmmInput(const std::string& device, midi::InputThrough& through,
                                                std::string* error);

// Every input device by its name, each tried to tell whether it would open
// now; `connected` (the one in use) is not tried again.
std::vector<app::Destination> WinmmInputDevices(const std::string& connected);

}  // namespace klavion::ports
