#pragma once
// Opening the MIDI output a request names, and what the menu asks of the
// outputs before one is chosen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_request.h"
#include "midi/midi_output.h"

namespace klavion::outputs {

// Why `output` cannot open here now, in a few words for the user; empty when
// it can, as far as can be told without opening it. `soundFont` is the
// built-in synthesizer's.
std::string WhyUnavailable(std::string_view output, const app::Choice& soundFont);

// The destination ports that `output` can connect to now; none for an
// output without destinations.
std::vector<std::string> Destinations(std::string_view output);

// Opens the requested output (the built-in synthesizer when none is named).
// One that cannot be opened is reported in one line on stderr and gives
// null, which leaves the program running silently; an unknown name is
// reported in one line and the built-in synthesizer opened instead; a port
// whose destination is missing opens unconnected, with one line. `trouble`
// receives why nothing sounds, or is emptied.
std::unique_ptr<midi::MidiOutput> OpenChosenOutput(const app::OutputRequest& request, std::string* trouble = nullptr);

}  // namespace klavion::outputs
