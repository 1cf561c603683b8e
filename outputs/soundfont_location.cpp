/*
 * Picks a soundfont path by checking the user's environment variable first and then a fixed list
 * of system paths, where the first regular file wins.
 */
#include "outputs/soundfont_location.h"

#include <cstdlib>
#include <filesystem>

namespace klavion::outputs {

std::string FindSoundFont(std::string* error)
{
    namespace fs = std::filesystem;
    // Keeps the checks from throwing: a path that cannot be examined counts as absent.
    std::error_code ec;
    if (const char* chosen = std::getenv("KLAVION_SOUNDFONT"); chosen != nullptr && *chosen != '\0') {
        // A chosen file that is missing ends the search, with no fallback to the system's fonts.
        if (fs::is_regular_file(chosen, ec))
            return chosen;
        *error = std::string("soundfont ") + chosen + " (KLAVION_SOUNDFONT) not found";
        return {};
    }
    // default-GM.sf2 follows the Debian alternative, so an installed
    // fluid-soundfont-gm takes over from the small default.
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2"}) {
        if (fs::is_regular_file(path, ec))
            return path;
    }
    *error = "no General MIDI soundfont found (install timgm6mb-soundfont or set KLAVION_SOUNDFONT)";
    return {};
}

}  // namespace klavion::outputs
