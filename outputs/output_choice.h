#pragma once
// Which MIDI output the notes go to, and opening it.
#include <memory>
#include <string>
#include <string_view>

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

// Opens the requested output (the built-in synthesizer when none is named).
// One that cannot be opened is reported in one line on stderr and gives
// null, which leaves the program running silently; so does an unknown name,
// after its own line.
std::unique_ptr<midi::MidiOutput> OpenChosenOutput(const OutputRequest& request);

}  // namespace klavion::outputs
