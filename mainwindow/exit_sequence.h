#pragma once
#include "mainwindow/window_host.h"
#include "midi/midi_out_port.h"
#include "desktop/settings_store.h"

namespace klavion::mainwindow {

// Closes the MIDI port (notes still sounding are not released), saves "Top"
// then "Left" when the window is in its normal state, and ends the program.
// A failed save skips what is left to save and is reported on stderr.
void RunExit(WindowHost& window, desktop::SettingsStore& settings, midi::MidiOutPort& port);

}  // namespace klavion::mainwindow
