#pragma once
// What the user asked of the MIDI output (which output, where it connects
// and which soundfont) and of the MIDI input, each with where it came from.
#include <string>

namespace klavion::app {

// One value with where it came from ("--connect", "KLAVION_MIDI_CONNECT"),
// so that a message about it names what the user set.
struct Choice {
    std::string value;  // empty: not given
    std::string source;
};

struct OutputRequest {
    Choice output;     // a name from the output table
    Choice connect;    // with an output that has destinations: a port to connect
    Choice soundFont;  // with the built-in synthesizer: the .sf2 or .sf3 file
};

// What the user asked of the MIDI input: which input and the source it
// connects from.
struct InputRequest {
    Choice input;  // a name from the input table
    Choice from;   // with an input that has sources: a port to connect from
};

// `given` where it has a value (the command line's), else the environment's
// KLAVION_MIDI_OUT, KLAVION_MIDI_CONNECT and KLAVION_SOUNDFONT.
OutputRequest WithEnvironment(OutputRequest given);
// Likewise with KLAVION_MIDI_IN and KLAVION_MIDI_IN_FROM.
InputRequest InputWithEnvironment(InputRequest given);

}  // namespace klavion::app
