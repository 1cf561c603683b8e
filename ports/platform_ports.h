#pragma once
// The MIDI outputs this platform offers, as the application's table of
// rows: the built-in synthesizer, JACK, ALSA and none on Linux; the MIDI
// mapper and the MIDI devices on Windows. Likewise its MIDI inputs, and
// what its outputs ask of the program's start and finish.
#include "app/input_table.h"
#include "app/output_table.h"
#include "app/port_tables.h"
#include "app/start_hooks.h"

namespace klavion::ports {

const app::OutputTable& PlatformOutputs();
const app::InputTable& PlatformInputs();
const app::StartHooks& PlatformStart();

// All three, as the program takes them.
inline app::PortTables PlatformPorts() { return {PlatformOutputs(), PlatformInputs(), PlatformStart()}; }

}  // namespace klavion::ports
