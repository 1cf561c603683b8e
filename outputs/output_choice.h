#pragma once
// Which MIDI output the notes go to, and opening it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "midi/midi_output.h"

namespace klavion::outputs {

// One value with where it came from ("--connect", "KLAVION_MIDI_CONNECT"),
// so that a message about it names what the user set.
struct Choice {
    std::string value;  // empty: not given
    std::string source;
};

struct OutputRequest {
    Choice output;     // "synth", "jack", "alsa" or "none"
    Choice connect;    // with jack or alsa: a destination port to connect
    Choice soundFont;  // with synth: the .sf2 or .sf3 file
};

// The output names, in the table's order: "synth, jack, alsa, none".
std::string OutputNames();
bool IsOutputName(std::string_view name);

// `given` where it has a value (the command line's), else the environment's
// KLAVION_MIDI_OUT, KLAVION_MIDI_CONNECT and KLAVION_SOUNDFONT.
OutputRequest WithEnvironment(OutputRequest given);

// Why `output` cannot open here now, in a few words for the user; empty when
// it can, as far as can be told without opening it. `soundFont` is the
// built-in synthesizer's.
std::string WhyUnavailable(std::string_view output, const Choice& soundFont);

// The destination ports that `output` ("jack" or "alsa") can connect to now;
// none for the others.
std::vector<std::string> Destinations(std::string_view output);

// Opens the requested output (the built-in synthesizer when none is named).
// One that cannot be opened is reported in one line on stderr and gives
// null, which leaves the program running silently; an unknown name is
// reported in one line and the built-in synthesizer opened instead; a port
// whose destination is missing opens unconnected, with one line. `trouble`
// receives why nothing sounds, or is emptied.
std::unique_ptr<midi::MidiOutput> OpenChosenOutput(const OutputRequest& request, std::string* trouble = nullptr);

}  // namespace klavion::outputs
