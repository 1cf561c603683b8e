/*
 * Sets process-wide switches and handlers that keep the audio libraries from starting a JACK
 * server or printing messages.
 */
#include "outputs/audio_library_quiet.h"

#include <alsa/asoundlib.h>
#include <glib.h>
#include <jack/jack.h>

#include <cstdlib>

namespace klavion::outputs {

namespace {

void IgnoreJackMessage(const char*) {}
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
void IgnoreGlibLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

void KeepJackServersStopped()
{
    // The last 0 means no overwrite: a value already in the environment wins.
    setenv("JACK_NO_START_SERVER", "1", 0);
}

void QuietAudioLibraries()
{
    // The handlers have empty bodies, so the messages are discarded.
    jack_set_error_function(IgnoreJackMessage);
    jack_set_info_function(IgnoreJackMessage);
    snd_lib_error_set_handler(IgnoreAlsaError);
    // The soundfont readers report through GLib.
    g_log_set_default_handler(IgnoreGlibLog, nullptr);
}

}  // namespace klavion::outputs
