#pragma once
#include <string>

namespace klavion::outputs {

// The General MIDI soundfont for the built-in synthesizer: the file that
// KLAVION_SOUNDFONT names, else the system's default GM soundfont. Empty when
// there is none; `error` then says why.
std::string FindSoundFont(std::string* error);

}  // namespace klavion::outputs
