#pragma once
#include "mainwindow/window_host.h"
#include "controls/midi_engine.h"
#include "desktop/settings_store.h"

namespace klavion::mainwindow {

// The main window's load: restore the position, fill the instrument names,
// open the MIDI port and put the bars on the start channel (index 13), which sends the
// start-up's program change and pan. The busy pointer shows throughout.
void RunStartup(WindowHost& window, desktop::SettingsStore& settings, controls::MidiEngine& engine);

}  // namespace klavion::mainwindow
