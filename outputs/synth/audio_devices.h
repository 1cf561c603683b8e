#pragma once
// Where the synthesizer's sound goes, in the order they are tried: the
// desktop's sound server (our own stream), then a JACK server only if one
// already runs (its client library is told not to start one), then plain
// ALSA.

namespace klavion::outputs {

struct AudioDevice {
    const char* name;
    // Null: the sound server's own stream; otherwise FluidSynth's
    // "audio.driver" for it.
    const char* fluidDriver;
};

inline constexpr AudioDevice AudioDevices[] = {
    {"sound server", nullptr},
    {"JACK", "jack"},
    {"ALSA", "alsa"},
};

// Whether a sound server answers here, as far as can be told without
// asking it: one is named in PULSE_SERVER, or its socket is in the session's
// runtime folder.
bool SoundServerReachable();

}  // namespace klavion::outputs
