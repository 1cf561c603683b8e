#pragma once
// FluidSynth, opened by the synthesizer's own thread when it first starts
// instead of by the dynamic loader when the program does: the library and
// what it pulls in (SDL, PulseAudio, libsndfile, ...) take about as long to
// load as the window takes to appear. One entry per function we call.
#include <fluidsynth.h>

#include <string>

namespace klavion::outputs {

struct FluidLibrary {
    decltype(&::new_fluid_settings) new_fluid_settings;
    decltype(&::delete_fluid_settings) delete_fluid_settings;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum;
    decltype(&::fluid_settings_setint) fluid_settings_setint;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr;
    decltype(&::fluid_set_log_function) fluid_set_log_function;
    decltype(&::new_fluid_synth) new_fluid_synth;
    decltype(&::delete_fluid_synth) delete_fluid_synth;
    decltype(&::new_fluid_audio_driver2) new_fluid_audio_driver2;
    decltype(&::delete_fluid_audio_driver) delete_fluid_audio_driver;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload;
    decltype(&::fluid_synth_process) fluid_synth_process;
    decltype(&::fluid_synth_noteon) fluid_synth_noteon;
    decltype(&::fluid_synth_noteoff) fluid_synth_noteoff;
    decltype(&::fluid_synth_cc) fluid_synth_cc;
    decltype(&::fluid_synth_program_change) fluid_synth_program_change;
    decltype(&::fluid_synth_get_program) fluid_synth_get_program;
    decltype(&::fluid_synth_all_notes_off) fluid_synth_all_notes_off;
};

// Opens the library once per process, silences its log, and returns it;
// null with `error` set when it or one of its functions is missing. Any
// thread; the first call does the loading.
const FluidLibrary* OpenFluidLibrary(std::string* error);

}  // namespace klavion::outputs
