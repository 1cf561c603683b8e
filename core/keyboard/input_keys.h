#pragma once
// The keys lit by what the MIDI input sounds: a key is lit while the note it
// stands for at the current octave sounds from the input on any channel.
// Apart from the note engine's held notes: a key the user holds and a key
// the input lights are shown each their own way, and neither ever ends the
// other's note. The window's thread only.
#include <array>
#include <concepts>

#include "core/keyboard/key_layout.h"
#include "core/midi/input_notes.h"
#include "core/midi/input_through.h"

namespace klavion::keyboard {

// How lit keys are shown: `key` is 5..64.
template <typename View>
concept LitKeyView = requires(View& view, int key, bool lit) {
    { view.SetKeyLit(key, lit) } -> std::same_as<void>;
};

template <LitKeyView Keys>
class InputKeys {
public:
    explicit InputKeys(Keys& keys) : keys_(keys) {}

    // Takes what came in since the last call and shows it, with keys
    // standing for their note + `transposition` (semitones).
    void Take(midi::InputThrough& through, int transposition)
    {
        const bool complete = through.TakeForKeys(
            [this](const midi::InputMessage& message) { notes_.Apply(message.status, message.data1, message.data2); });
        // Some did not fit while the window was held up: start again from
        // nothing lit rather than leave a key lit for good.
        if (!complete)
            notes_.Clear();
        Show(transposition);
    }

    // Shows the keys again for another transposition (the octave changed).
    void Show(int transposition)
    {
        for (int key = FirstKey; key <= LastKey; ++key) {
            const int note = key + transposition;
            const bool lit = note >= 0 && note < 128 && notes_.SoundsOnAnyChannel(note);
            bool& shown = lit_[key - FirstKey];
            if (shown != lit) {
                shown = lit;
                keys_.SetKeyLit(key, lit);
            }
        }
    }

private:
    Keys& keys_;
    midi::InputNotes notes_;
    std::array<bool, KeyCount> lit_{};
};

}  // namespace klavion::keyboard
