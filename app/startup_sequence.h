#pragma once
#include "app/settings.h"
#include "app/window_host.h"
#include "core/controls/midi_engine.h"

namespace klavion::app {

// The main window's load: restore the position (where the window system
// lets a window be placed), fill the instrument names,
// open the MIDI port and put the bars on the start channel (index 13), which sends the
// start-up's program change and pan. The busy pointer shows throughout.
void RunStartup(WindowHost& window, Settings& settings, controls::MidiEngine& engine);

}  // namespace klavion::app
