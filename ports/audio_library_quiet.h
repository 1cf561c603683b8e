#pragma once

namespace klavion::ports {

// Keeps the JACK client library (ours, RtMidi's and FluidSynth's) from
// starting a server: that takes seconds and takes the sound card from the
// desktop; we only ever join one that is already running. It is a variable
// of the environment, which other threads read without a lock: call this in
// main(), before any thread starts.
void KeepJackServersStopped();

// Stops FluidSynth, ALSA and JACK from printing their own diagnostics: the
// program reports a missing sound device in one line of its own. ALSA and
// JACK are loaded only when first used (FluidSynth, RtMidi and the ALSA
// sequencer are opened at run time), so this quiets those already loaded
// and has QuietLoadedAudioLibraries quiet each one loaded later. Any thread.
void QuietAudioLibraries();

// Called by whatever has just loaded ALSA's or JACK's library, with it or
// with a library that uses it: quiets it as QuietAudioLibraries asked, if
// it asked. Any thread.
void QuietLoadedAudioLibraries();

}  // namespace klavion::ports
