#pragma once
#include <string>

#include "app/output_request.h"

namespace klavion::ports {

// The General MIDI soundfont for the built-in synthesizer: the file the user
// chose, else the system's default GM soundfont. Empty when there is none;
// `error` then says why.
std::string FindSoundFont(const app::Choice& chosen, std::string* error);

}  // namespace klavion::ports
