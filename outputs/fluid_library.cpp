#include "outputs/fluid_library.h"

#include <dlfcn.h>

#include <mutex>

namespace klavion::outputs {

namespace {

// The library's name as the build found it: its major version names the ABI.
static_assert(FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2, "built for libfluidsynth.so.3");
constexpr const char* LibraryName = "libfluidsynth.so.3";

void IgnoreFluidLog(int, const char*, void*) {}

template <typename Function>
bool Find(Function& function, const char* name, std::string* error)
{
    // Looked up in the global scope, so that a definition in front of the
    // library's (a test's spy) takes precedence, as it would when linked.
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    if (function == nullptr)
        *error = std::string(LibraryName) + " has no " + name;
    return function != nullptr;
}

bool Load(FluidLibrary& library, std::string* error)
{
    if (dlopen(LibraryName, RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        const char* why = dlerror();
        *error = why ? why : std::string("cannot open ") + LibraryName;
        return false;
    }
#define KLAVION_FIND(name) Find(library.name, #name, error)
    const bool complete =
        KLAVION_FIND(new_fluid_settings) && KLAVION_FIND(delete_fluid_settings) && KLAVION_FIND(fluid_settings_setnum) &&
        KLAVION_FIND(fluid_settings_setint) && KLAVION_FIND(fluid_settings_setstr) &&
        KLAVION_FIND(fluid_set_log_function) && KLAVION_FIND(new_fluid_synth) && KLAVION_FIND(delete_fluid_synth) &&
        KLAVION_FIND(new_fluid_audio_driver2) && KLAVION_FIND(delete_fluid_audio_driver) &&
        KLAVION_FIND(fluid_synth_sfload) && KLAVION_FIND(fluid_synth_process) && KLAVION_FIND(fluid_synth_noteon) &&
        KLAVION_FIND(fluid_synth_noteoff) && KLAVION_FIND(fluid_synth_cc) &&
        KLAVION_FIND(fluid_synth_program_change) && KLAVION_FIND(fluid_synth_get_program) &&
        KLAVION_FIND(fluid_synth_all_notes_off);
#undef KLAVION_FIND
    if (!complete)
        return false;
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        library.fluid_set_log_function(level, IgnoreFluidLog, nullptr);
    return true;
}

}  // namespace

const FluidLibrary* OpenFluidLibrary(std::string* error)
{
    static std::once_flag once;
    static FluidLibrary library{};
    static bool loaded = false;
    static std::string why;
    std::call_once(once, [] { loaded = Load(library, &why); });
    if (!loaded)
        *error = why;
    return loaded ? &library : nullptr;
}

}  // namespace klavion::outputs
