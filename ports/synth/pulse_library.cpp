/*
 * Loads libpulse at run time and looks up the functions listed in its header's table.
 */
#include "ports/synth/pulse_library.h"

namespace klavion::ports {

namespace {

void FindAll(FunctionFinder<PulseLibrary>& finder) { KLAVION_PULSE_FUNCTIONS(KLAVION_FIND_FUNCTION, finder) }

}  // namespace

const PulseLibrary* OpenPulseLibrary(std::string* error)
{
    // Null initialiser: libpulse has no global set-up call to make first.
    return OpenRunTimeLibrary<PulseLibrary>("libpulse.so.0", FindAll, nullptr, error);
}

}  // namespace klavion::ports
