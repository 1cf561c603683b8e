#pragma once

namespace klavion::outputs {

// Stops FluidSynth, ALSA and JACK from printing their own diagnostics and
// keeps the JACK client library from starting a server: the program reports
// a missing sound device in one line of its own.
void QuietAudioLibraries();

}  // namespace klavion::outputs
