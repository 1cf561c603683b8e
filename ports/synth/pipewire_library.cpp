#include "ports/synth/pipewire_library.h"

namespace klavion::ports {

namespace {

void FindAll(FunctionFinder<PipeWireLibrary>& finder) { KLAVION_PIPEWIRE_FUNCTIONS(KLAVION_FIND_FUNCTION, finder) }

// Once per process, before any other call; the library stays for good, so
// it is never deinitialised.
void Initialise(const PipeWireLibrary& pw) { pw.pw_init(nullptr, nullptr); }

}  // namespace

const PipeWireLibrary* OpenPipeWireLibrary(std::string* error)
{
    return OpenRunTimeLibrary<PipeWireLibrary>("libpipewire-0.3.so.0", FindAll, Initialise, error);
}

}  // namespace klavion::ports
