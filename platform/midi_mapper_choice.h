#pragma once
#include "platform/system_midi_out.h"

namespace klavion::platform {

// What opens behind the MIDI mapper, chosen by KLAVION_MIDI_OUT. A device
// that cannot be opened is reported in one line on stderr and the open fails,
// which leaves the program running silently.
SystemMidiOut::DeviceFactory MidiMapperFactory();

}  // namespace klavion::platform
