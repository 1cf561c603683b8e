#pragma once
#include "mainwindow/window_host.h"
#include "midi/midi_engine.h"
#include "platform/settings_store.h"

namespace klavion::mainwindow {

// The main window's load: restore the position, fill the instrument names,
// open the MIDI port and put the bars on channel index 13, which sends the
// start-up's program change and pan. The busy pointer shows throughout.
void RunStartup(WindowHost& window, platform::SettingsStore& settings, midi::MidiEngine& engine);

}  // namespace klavion::mainwindow
