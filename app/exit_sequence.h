#pragma once
#include "app/settings.h"
#include "app/window_host.h"
#include "core/midi/midi_out_port.h"

namespace klavion::app {

// Closes the MIDI port (notes still sounding are not released), saves "Top"
// then "Left" when the window is in its normal state and the window system
// tells where it stands, and ends the program.
// A failed save skips what is left to save and is reported on stderr.
void RunExit(WindowHost& window, Settings& settings, midi::MidiOutPort& port);

}  // namespace klavion::app
