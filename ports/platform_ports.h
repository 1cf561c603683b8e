#pragma once
// The MIDI outputs this platform offers, as the application's table of
// rows: the built-in synthesizer, JACK, ALSA and none on Linux; the MIDI
// mapper and the MIDI devices on Windows. Likewise its MIDI inputs.
#include "app/input_table.h"
#include "app/output_table.h"
#include "app/port_tables.h"

namespace klavion::ports {

const app::OutputTable& PlatformOutputs();
const app::InputTable& PlatformInputs();

// Both, as the program takes them.
inline app::PortTables PlatformPorts() { return {PlatformOutputs(), PlatformInputs()}; }

}  // namespace klavion::ports
