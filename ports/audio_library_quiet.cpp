#include "ports/audio_library_quiet.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <glib.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdlib>

namespace klavion::ports {

namespace {

void IgnoreJackMessage(const char*) {}
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
void IgnoreGlibLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

std::atomic<bool> quietWanted{false};

// Calls `name`, typed as `Function`, with `argument` in the library
// `soname` if the process has it loaded already; never loads it.
template <typename Function, typename Argument>
void CallIfLoaded(const char* soname, const char* name, Argument argument)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return;
    if (auto function = reinterpret_cast<Function>(dlsym(library, name)))
        function(argument);
    dlclose(library);  // only undoes the count this dlopen added
}

}  // namespace

void KeepJackServersStopped()
{
    setenv("JACK_NO_START_SERVER", "1", 0);
}

void QuietAudioLibraries()
{
    quietWanted = true;
    // The soundfont readers report through GLib.
    g_log_set_default_handler(IgnoreGlibLog, nullptr);
    QuietLoadedAudioLibraries();
}

void QuietLoadedAudioLibraries()
{
    if (!quietWanted)
        return;
    CallIfLoaded<decltype(&jack_set_error_function)>("libjack.so.0", "jack_set_error_function", IgnoreJackMessage);
    CallIfLoaded<decltype(&jack_set_info_function)>("libjack.so.0", "jack_set_info_function", IgnoreJackMessage);
    CallIfLoaded<decltype(&snd_lib_error_set_handler)>("libasound.so.2", "snd_lib_error_set_handler",
                                                       IgnoreAlsaError);
}

}  // namespace klavion::ports
