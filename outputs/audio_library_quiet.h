#pragma once

namespace klavion::outputs {

// Keeps the JACK client library (ours, RtMidi's and FluidSynth's) from
// starting a server: that takes seconds and takes the sound card from the
// desktop; we only ever join one that is already running. It is a variable
// of the environment, which other threads read without a lock: call this in
// main(), before any thread starts.
void KeepJackServersStopped();

// Stops FluidSynth, ALSA and JACK from printing their own diagnostics: the
// program reports a missing sound device in one line of its own.
void QuietAudioLibraries();

}  // namespace klavion::outputs
