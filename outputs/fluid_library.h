#pragma once
// FluidSynth, opened by the synthesizer's own thread when it first starts
// instead of by the dynamic loader when the program does: the library and
// what it pulls in (SDL, PulseAudio, libsndfile, ...) take about as long to
// load as the window takes to appear.
#include <fluidsynth.h>

#include <string>

#include "outputs/run_time_library.h"

#define KLAVION_FLUID_FUNCTIONS(X)                                                                           \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) X(fluid_settings_setint)         \
    X(fluid_settings_setstr) X(fluid_set_log_function) X(new_fluid_synth) X(delete_fluid_synth)              \
    X(new_fluid_audio_driver2) X(delete_fluid_audio_driver) X(fluid_synth_sfload) X(fluid_synth_process)     \
    X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_cc) X(fluid_synth_program_change)             \
    X(fluid_synth_get_program) X(fluid_synth_all_notes_off)

namespace klavion::outputs {

struct FluidLibrary {
    KLAVION_FLUID_FUNCTIONS(KLAVION_FUNCTION_MEMBER)
};

// Opens the library once per process, silences its log, and returns it;
// null with `error` set when it or one of its functions is missing. Any
// thread; the first call does the loading.
const FluidLibrary* OpenFluidLibrary(std::string* error);

}  // namespace klavion::outputs
