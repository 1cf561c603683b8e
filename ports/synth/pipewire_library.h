#pragma once
// PipeWire's client library (libpipewire-0.3), opened at run time by the
// synthesizer's thread, for the same reason as FluidSynth (fluid_library.h).
// Only its functions are in the table: the loop's, the core's and the pod
// builder's calls are inline in its headers, through tables of their own.
#include <pipewire/pipewire.h>

#include <string>

#include "ports/synth/run_time_library.h"

#define KLAVION_PIPEWIRE_FUNCTIONS(X, arg)                                                                        \
    X(arg, pw_init) X(arg, pw_thread_loop_new) X(arg, pw_thread_loop_destroy) X(arg, pw_thread_loop_start)        \
    X(arg, pw_thread_loop_stop) X(arg, pw_thread_loop_lock) X(arg, pw_thread_loop_unlock)                         \
    X(arg, pw_thread_loop_signal) X(arg, pw_thread_loop_get_time) X(arg, pw_thread_loop_timed_wait_full)          \
    X(arg, pw_thread_loop_get_loop) X(arg, pw_context_new) X(arg, pw_context_destroy) X(arg, pw_context_connect)  \
    X(arg, pw_core_disconnect) X(arg, pw_properties_new) X(arg, pw_stream_new) X(arg, pw_stream_destroy)          \
    X(arg, pw_stream_add_listener) X(arg, pw_stream_connect) X(arg, pw_stream_get_state)                          \
    X(arg, pw_stream_dequeue_buffer) X(arg, pw_stream_queue_buffer) X(arg, pw_stream_set_active)                  \
    X(arg, pw_stream_flush) X(arg, pw_stream_get_time_n)

namespace klavion::ports {

struct PipeWireLibrary {
    KLAVION_PIPEWIRE_FUNCTIONS(KLAVION_FUNCTION_MEMBER, _)
};

// Opens the library once per process and initialises it; null with `error`
// set when it or one of its functions is missing. Any thread.
const PipeWireLibrary* OpenPipeWireLibrary(std::string* error);

}  // namespace klavion::ports
