/*
 * Loads FluidSynth at run time, once per process, and shares one function table among all callers.
 */
#include "outputs/fluid_library.h"

#include <mutex>

namespace klavion::outputs {

namespace {

// The library's name as the build found it: its major version names the ABI.
static_assert(FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2, "built for libfluidsynth.so.3");
constexpr const char* LibraryName = "libfluidsynth.so.3";

void IgnoreFluidLog(int, const char*, void*) {}

bool Load(FluidLibrary& library, std::string* error)
{
    const char* soname = LibraryName;
    // The macro continues this condition with one lookup for each listed function.
    if (!(OpenRunTimeLibrary(soname, error) KLAVION_FLUID_FUNCTIONS(KLAVION_FIND_FUNCTION)))
        return false;
    // FluidSynth keeps a separate log handler for each level, so every level is set.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        library.fluid_set_log_function(level, IgnoreFluidLog, nullptr);
    return true;
}

}  // namespace

const FluidLibrary* OpenFluidLibrary(std::string* error)
{
    static std::once_flag once;
    static FluidLibrary library;
    static bool loaded = false;
    static std::string why;
    // Concurrent callers wait here until the first has finished loading. A failure is kept too:
    // later calls do not retry but report the same reason.
    std::call_once(once, [] { loaded = Load(library, &why); });
    if (!loaded)
        *error = why;
    return loaded ? &library : nullptr;
}

}  // namespace klavion::outputs
