/*
 * Loads the sound server library's functions into one static table that all callers share.
 */
#include "outputs/pulse_library.h"

#include <mutex>

namespace klavion::outputs {

const PulseLibrary* OpenPulseLibrary(std::string* error)
{
    static std::once_flag once;
    static PulseLibrary library;
    static bool loaded = false;
    static std::string why;
    // Runs once even when threads race; a failure is kept too, so later calls repeat its reason
    // without trying again.
    std::call_once(once, [] {
        const char* soname = "libpulse.so.0";
        std::string* error = &why;
        loaded = OpenRunTimeLibrary(soname, error) KLAVION_PULSE_FUNCTIONS(KLAVION_FIND_FUNCTION);
    });
    if (!loaded)
        *error = why;
    return loaded ? &library : nullptr;
}

}  // namespace klavion::outputs
