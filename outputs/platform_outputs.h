#pragma once
// The MIDI outputs this platform offers, as the application's table of
// rows: the built-in synthesizer, JACK, ALSA and none on Linux; the MIDI
// mapper and the MIDI devices on Windows.
#include "app/output_table.h"

namespace klavion::outputs {

const app::OutputTable& PlatformOutputs();

}  // namespace klavion::outputs
