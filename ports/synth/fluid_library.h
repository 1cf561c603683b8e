#pragma once
// FluidSynth, opened by the synthesizer's own thread when it first starts
// instead of by the dynamic loader when the program does: the library and
// what it pulls in (SDL, PulseAudio, libsndfile, ...) take about as long to
// load as the window takes to appear.
#include <fluidsynth.h>

#include <string>

#include "ports/synth/run_time_library.h"

#define KLAVION_FLUID_FUNCTIONS(X, arg)                                                                  \
    X(arg, new_fluid_settings) X(arg, delete_fluid_settings) X(arg, fluid_settings_setnum)               \
    X(arg, fluid_settings_setint) X(arg, fluid_settings_setstr) X(arg, fluid_set_log_function)           \
    X(arg, new_fluid_synth) X(arg, delete_fluid_synth) X(arg, new_fluid_audio_driver2)                   \
    X(arg, delete_fluid_audio_driver) X(arg, fluid_synth_sfload) X(arg, fluid_synth_process)             \
    X(arg, fluid_synth_noteon) X(arg, fluid_synth_noteoff) X(arg, fluid_synth_cc)                        \
    X(arg, fluid_synth_program_change) X(arg, fluid_synth_get_program) X(arg, fluid_synth_all_notes_off) \
    X(arg, fluid_synth_pitch_bend) X(arg, fluid_synth_channel_pressure) X(arg, fluid_synth_key_pressure)

namespace klavion::ports {

struct FluidLibrary {
    KLAVION_FLUID_FUNCTIONS(KLAVION_FUNCTION_MEMBER, _)
};

// Opens the library once per process, silences its log, and returns it;
// null with `error` set when it or one of its functions is missing. Any
// thread; the first call does the loading.
const FluidLibrary* OpenFluidLibrary(std::string* error);

}  // namespace klavion::ports
