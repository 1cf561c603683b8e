#pragma once
// Sounds keys one at a time and releases everything sounded since the last
// release at once. Each held entry remembers the note, the channel it went
// out on and the key drawn pressed, so a release reaches exactly those, even
// after the channel or octave has changed while keys were held.
//
// The key view is a template parameter rather than an interface: a key's
// path to the MIDI output then takes one virtual call, the output's own.
#include <concepts>
#include <cstdint>
#include <vector>

#include "core/midi/channel_state.h"
#include "core/midi/midi_message.h"
#include "core/midi/midi_out_port.h"

namespace klavion::keyboard {

// How keys are shown: pressed (flat) or at rest (raised); `key` is 5..64.
template <typename View>
concept KeyView = requires(View& view, int key, bool pressed) {
    { view.SetKeyPressed(key, pressed) } -> std::same_as<void>;
};

struct HeldNote {
    std::int16_t note;     // MIDI note sent: key index + transposition
    std::int16_t channel;  // channel index it went out on
    std::int16_t key;      // key index drawn pressed
};

template <KeyView Keys>
class NoteEngine {
public:
    NoteEngine(midi::MidiOutPort& port, const midi::ChannelState& state, Keys& keys)
        : port_(port), state_(state), keys_(keys) {}
    NoteEngine(const NoteEngine&) = delete;
    NoteEngine& operator=(const NoteEngine&) = delete;

    // Draws `key` (5..64) pressed and sends its note-on on the current
    // channel with the current velocity and transposition. A key whose note
    // equals the last one held is a repeat and does nothing.
    void PlayKey(std::int16_t key)
    {
        const int channel = state_.Channel();
        const auto note = static_cast<std::int16_t>(key + state_.Transpose(channel));
        // Key repeat and the stream of drag moves over one key come here
        // again and again; only the last entry is compared, by note alone.
        if (!held_.empty() && held_.back().note == note)
            return;

        port_.SendShortMessage(static_cast<std::int16_t>(midi::NoteOn + channel), note, state_.Velocity());
        // Drawn at once, but after the note has gone out: the drawing takes
        // tens of microseconds that the note need not wait for.
        keys_.SetKeyPressed(key, true);
        held_.push_back({port_.MidiData1(), static_cast<std::int16_t>(channel), key});
    }

    // Sends a velocity-0 note-on for every held entry, in the order sounded,
    // draws the keys raised and empties the list.
    void ReleaseAllKeys()
    {
        for (const HeldNote& entry : held_) {
            port_.SendShortMessage(static_cast<std::int16_t>(midi::NoteOn + entry.channel), entry.note, 0);
            keys_.SetKeyPressed(entry.key, false);
        }
        held_.clear();
    }

    int HeldCount() const { return static_cast<int>(held_.size()); }
    const std::vector<HeldNote>& HeldNotes() const { return held_; }

private:
    midi::MidiOutPort& port_;
    const midi::ChannelState& state_;
    Keys& keys_;
    std::vector<HeldNote> held_;
};

}  // namespace klavion::keyboard
