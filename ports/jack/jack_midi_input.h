#pragma once
// A JACK MIDI input port that other programs connect to: "midi_in" of the
// client "klavion", beside the JACK output in the same port process
// (jack_session.h). What comes in goes out on the JACK output in the same
// cycle, in the port process; a thread of ours takes it from the shared
// block and hands it to the pass-through (core/midi/input_through.h), which
// lights the keys and passes it on to an output of another kind. Never
// starts a server.
#include <memory>
#include <string>
#include <vector>

#include "app/output_request.h"
#include "core/midi/input_through.h"
#include "core/midi/midi_input.h"

namespace klavion::ports {

// Opens the port and, when `connectFrom` is not empty, connects that JACK
// port to it. A source that is not there leaves the port unconnected, for
// patching by hand, and `error` says so. Null when no server runs; `error`
// says why. `through` outlives the input.
std::unique_ptr<midi::MidiInput> OpenJackMidiInput(const app::Choice& connectFrom, midi::InputThrough& through,
                                                   std::string* error);

// The JACK MIDI output ports as they are now, which the input can connect
// from; none when no server runs.
std::vector<std::string> JackSources();

}  // namespace klavion::ports
