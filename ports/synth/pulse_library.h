#pragma once
// The sound server's client library (libpulse), opened at run time by the
// synthesizer's thread, for the same reason as FluidSynth (fluid_library.h).
#include <pulse/pulseaudio.h>

#include <string>

#include "ports/synth/run_time_library.h"

#define KLAVION_PULSE_FUNCTIONS(X, arg)                                                                      \
    X(arg, pa_threaded_mainloop_new) X(arg, pa_threaded_mainloop_free) X(arg, pa_threaded_mainloop_start)    \
    X(arg, pa_threaded_mainloop_stop) X(arg, pa_threaded_mainloop_lock) X(arg, pa_threaded_mainloop_unlock)  \
    X(arg, pa_threaded_mainloop_wait) X(arg, pa_threaded_mainloop_signal)                                    \
    X(arg, pa_threaded_mainloop_get_api) X(arg, pa_context_new) X(arg, pa_context_unref)                     \
    X(arg, pa_context_connect) X(arg, pa_context_disconnect) X(arg, pa_context_get_state)                    \
    X(arg, pa_context_set_state_callback) X(arg, pa_context_errno) X(arg, pa_strerror) X(arg, pa_stream_new) \
    X(arg, pa_stream_unref) X(arg, pa_stream_connect_playback) X(arg, pa_stream_disconnect)                  \
    X(arg, pa_stream_get_state) X(arg, pa_stream_set_state_callback) X(arg, pa_stream_set_write_callback)    \
    X(arg, pa_stream_begin_write) X(arg, pa_stream_write) X(arg, pa_stream_cork) X(arg, pa_stream_flush)     \
    X(arg, pa_operation_unref)

namespace klavion::ports {

struct PulseLibrary {
    KLAVION_PULSE_FUNCTIONS(KLAVION_FUNCTION_MEMBER, _)
};

// Opens the library once per process; null with `error` set when it or one
// of its functions is missing. Any thread.
const PulseLibrary* OpenPulseLibrary(std::string* error);

}  // namespace klavion::ports
