#pragma once
// The sound server's client library (libpulse), opened at run time by the
// synthesizer's thread, for the same reason as FluidSynth (fluid_library.h).
#include <pulse/pulseaudio.h>

#include <string>

#include "outputs/run_time_library.h"

#define KLAVION_PULSE_FUNCTIONS(X)                                                                           \
    X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start)                   \
    X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_unlock)                 \
    X(pa_threaded_mainloop_wait) X(pa_threaded_mainloop_signal) X(pa_threaded_mainloop_get_api)              \
    X(pa_context_new) X(pa_context_unref) X(pa_context_connect) X(pa_context_disconnect)                     \
    X(pa_context_get_state) X(pa_context_set_state_callback) X(pa_context_errno) X(pa_strerror)              \
    X(pa_stream_new) X(pa_stream_unref) X(pa_stream_connect_playback) X(pa_stream_disconnect)                \
    X(pa_stream_get_state) X(pa_stream_set_state_callback) X(pa_stream_set_write_callback)                   \
    X(pa_stream_begin_write) X(pa_stream_write) X(pa_stream_cork) X(pa_stream_flush) X(pa_operation_unref)

namespace klavion::outputs {

struct PulseLibrary {
    KLAVION_PULSE_FUNCTIONS(KLAVION_FUNCTION_MEMBER)
};

// Opens the library once per process; null with `error` set when it or one
// of its functions is missing. Any thread.
const PulseLibrary* OpenPulseLibrary(std::string* error);

}  // namespace klavion::outputs
