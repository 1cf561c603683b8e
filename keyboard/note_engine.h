#pragma once
// Sounds keys one at a time and releases everything sounded since the last
// release at once. Each held entry remembers the note, the channel it went
// out on and the key drawn pressed, so a release reaches exactly those, even
// after the channel or octave has changed while keys were held.
#include <cstdint>
#include <vector>

#include "midi/channel_state.h"
#include "midi/midi_out_port.h"

namespace klavion::keyboard {

// How keys are shown: pressed (flat) or at rest (raised).
class KeyView {
public:
    virtual ~KeyView() = default;
    virtual void SetKeyPressed(int key, bool pressed) = 0;
};

struct HeldNote {
    std::int16_t note;     // MIDI note sent: key index + transposition
    std::int16_t channel;  // channel index it went out on
    std::int16_t key;      // key index drawn pressed
};

class NoteEngine {
public:
    NoteEngine(midi::MidiOutPort& port, const midi::ChannelState& state, KeyView& view)
        : port_(port), state_(state), view_(view) {}

    // Draws `key` (5..64) pressed and sends its note-on on the current
    // channel with the current velocity and transposition. A key whose note
    // equals the last one held is a repeat and does nothing.
    void PlayKey(std::int16_t key);

    // Sends a velocity-0 note-on for every held entry, in the order sounded,
    // draws the keys raised and empties the list.
    void ReleaseAllKeys();

    int HeldCount() const { return static_cast<int>(held_.size()); }
    const std::vector<HeldNote>& HeldNotes() const { return held_; }

private:
    midi::MidiOutPort& port_;
    const midi::ChannelState& state_;
    KeyView& view_;
    std::vector<HeldNote> held_;
};

}  // namespace klavion::keyboard
