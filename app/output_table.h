#pragma once
// The MIDI outputs this program offers, in the order the menu lists them:
// the one table that the command line, the chooser, the settings and the
// menu all read.
#include <string>
#include <string_view>

namespace klavion::app {

struct OutputKind {
    const char* name;      // as --output, KLAVION_MIDI_OUT and "MidiOut" spell it
    const char* caption;   // the menu's entry, with its access key
    bool hasDestinations;  // connects to another program's port
    bool takesSoundFont;   // plays a soundfont of the user's choosing
};

inline constexpr OutputKind OutputKinds[] = {
    {"synth", "&Built-in synthesizer", false, true},
    {"jack", "&JACK", true, false},
    {"alsa", "&ALSA", true, false},
    {"none", "&None", false, false},
};
inline constexpr int OutputKindCount = sizeof OutputKinds / sizeof OutputKinds[0];
// What an output that is not named means: the built-in synthesizer.
inline constexpr const OutputKind& DefaultOutput = OutputKinds[0];

// The table's entry for `name`; null when it names none.
const OutputKind* FindOutput(std::string_view name);
inline bool IsOutputName(std::string_view name) { return FindOutput(name) != nullptr; }
// The entry `name` stands for: the default for an empty or unknown name.
const OutputKind& EffectiveOutput(std::string_view name);
// The names, in the table's order: "synth, jack, alsa, none".
std::string OutputNames();

}  // namespace klavion::app
