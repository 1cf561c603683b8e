/*
 * Judges from the environment and the file system alone, without connecting; PULSE_SERVER counts
 * even when empty and skips the socket check.
 */
#include "outputs/synth/audio_devices.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace klavion::outputs {

bool SoundServerReachable()
{
    if (std::getenv("PULSE_SERVER") != nullptr)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime != nullptr && std::filesystem::exists(std::string(runtime) + "/pulse/native", ec);
}

}  // namespace klavion::outputs
