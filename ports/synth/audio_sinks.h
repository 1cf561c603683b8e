#pragma once
// Where the synthesizer's sound goes, in the order tried: a PipeWire
// server, a PulseAudio server (or PipeWire's PulseAudio service), a JACK
// server only if one already runs, then plain ALSA. KLAVION_AUDIO names one
// to use instead ("pipewire", "pulseaudio", "jack", "alsa").
#include <memory>
#include <string>

#include "ports/synth/audio_sink.h"

namespace klavion::ports {

struct AudioSinkRow {
    const char* name;  // as KLAVION_AUDIO names it
    int periodFrames;  // asked of the device at 48 kHz
    int periods;       // buffered, where the device lets us choose
    std::unique_ptr<AudioSink> (*open)(const AudioFormat& format, RenderPeriod render, ServerConnection connection,
                                       std::string* error);
};

// The first sink that opens, at `sampleRate`, or the one KLAVION_AUDIO
// names; null with `error` set when none does. An unknown name in the
// variable is said in one line, and every sink is tried.
std::unique_ptr<AudioSink> OpenAudioSink(int sampleRate, const RenderPeriod& render,
                                         const ServerConnection& connection, std::string* error);

}  // namespace klavion::ports
