#include "ports/synth/fluid_library.h"

#include "ports/audio_library_quiet.h"

namespace klavion::ports {

namespace {

// The library's name as the build found it: its major version names the ABI.
static_assert(FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2, "built for libfluidsynth.so.3");
constexpr const char* LibraryName = "libfluidsynth.so.3";

void IgnoreFluidLog(int, const char*, void*) {}

void FindAll(FunctionFinder<FluidLibrary>& finder) { KLAVION_FLUID_FUNCTIONS(KLAVION_FIND_FUNCTION, finder) }

void SilenceLog(const FluidLibrary& library)
{
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        library.fluid_set_log_function(level, IgnoreFluidLog, nullptr);
    // FluidSynth has brought ALSA and JACK in with it.
    QuietLoadedAudioLibraries();
}

}  // namespace

const FluidLibrary* OpenFluidLibrary(std::string* error)
{
    return OpenRunTimeLibrary<FluidLibrary>(LibraryName, FindAll, SilenceLog, error);
}

}  // namespace klavion::ports
