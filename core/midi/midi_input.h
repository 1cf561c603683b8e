#pragma once
// Where MIDI comes in from: a port that other programs and controllers
// connect to. An input is open for as long as it exists; it hands what
// comes in to the InputThrough it was opened with, on a thread of its own,
// and dropping it ends every note that came in and still sounds.
#include <string>

namespace klavion::midi {

class MidiInput {
public:
    virtual ~MidiInput() = default;
    // Why nothing can come in although it opened (its server went away),
    // in a few words; empty while it can. The window's thread.
    virtual std::string Trouble() const { return {}; }
};

}  // namespace klavion::midi
