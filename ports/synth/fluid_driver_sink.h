#pragma once
// One of FluidSynth's own audio drivers ("jack", "alsa") as a sink: the
// driver's thread asks for each period. It neither rests nor hears a server
// go; a JACK server is only joined, never started (audio_library_quiet.h).
#include <memory>
#include <string>

#include "ports/synth/audio_sink.h"

namespace klavion::ports {

// Null with `error` set when the driver cannot open.
std::unique_ptr<AudioSink> OpenFluidDriverSink(const char* driver, const AudioFormat& format, RenderPeriod render,
                                               std::string* error);

}  // namespace klavion::ports
