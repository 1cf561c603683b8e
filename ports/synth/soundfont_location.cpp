/*
 * Picks a soundfont path by looking at the disk: a chosen file stands or fails alone, and the
 * fixed list is tried only when none was chosen.
 */
#include "ports/synth/soundfont_location.h"

#include <filesystem>

namespace klavion::ports {

std::string FindSoundFont(const app::Choice& chosen, std::string* error)
{
    namespace fs = std::filesystem;
    // Takes file system errors, so a path that cannot be examined counts as not found instead of
    // throwing.
    std::error_code ec;
    if (!chosen.value.empty()) {
        if (fs::is_regular_file(chosen.value, ec))
            return chosen.value;
        *error = "soundfont " + chosen.value + " (" + chosen.source + ") not found";
        return {};
    }
    // default-GM.sf2 follows the Debian alternative, so an installed
    // fluid-soundfont-gm takes over from the small default.
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2",
                             "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
        // Symbolic links are followed, and the first match wins.
        if (fs::is_regular_file(path, ec))
            return path;
    }
    *error = "no General MIDI soundfont found (install timgm6mb-soundfont or set KLAVION_SOUNDFONT)";
    return {};
}

}  // namespace klavion::ports
