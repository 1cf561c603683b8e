#pragma once
// The notes a stream of MIDI messages leaves sounding, per channel: what an
// output still sounds on its destination (released when it closes: an
// external synthesizer outlives this program), what an input sounds (its
// lit keys, and what ends when its source goes). One rule for every one:
// - a note-on starts its note; a note-off or a note-on at velocity 0 ends it;
// - all-notes-off (controller 123) and all-sound-off (controller 120) end
//   every note of their channel;
// - Reset() ends every note on every channel (a message that stands for
//   notes lost on the way, the keys starting again from nothing lit);
// - nothing else changes what sounds (the sustain pedal holds the sound,
//   not the note).
// One thread at a time: each owner says whose it is.
#include <bitset>
#include <cstdint>

#include "core/midi/channel_state.h"
#include "core/midi/midi_message.h"

namespace klavion::midi {

class SoundingNotes {
public:
    // Any message.
    void Apply(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        const int channel = ChannelOf(status);
        switch (KindOf(status)) {
        case NoteOn:
            notes_.set(Index(channel, data1), data2 > 0);
            break;
        case NoteOff:
            notes_.reset(Index(channel, data1));
            break;
        case ControlChange:
            if (data1 == AllNotesOffController || data1 == AllSoundOffController) {
                for (int note = 0; note < 128; ++note)
                    notes_.reset(Index(channel, note));
            }
            break;
        default:
            break;
        }
    }
    void Reset() { notes_.reset(); }

    bool Sounds(int channel, int note) const { return notes_.test(Index(channel, note)); }
    bool SoundsOnAnyChannel(int note) const
    {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if (Sounds(channel, note))
                return true;
        }
        return false;
    }
    bool Any() const { return notes_.any(); }

    // Calls `each(channel, note)` for every note sounding, channel by
    // channel, each channel's from the lowest note up.
    template <typename Each>
    void ForEach(Each each) const
    {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            for (int note = 0; note < 128; ++note) {
                if (Sounds(channel, note))
                    each(channel, note);
            }
        }
    }

    // Hands `send(status, note, 0)`, a velocity-0 note-on, for every note
    // still sounding, in ForEach's order; then nothing sounds.
    template <typename Send>
    void ReleaseAll(Send send)
    {
        ForEach([&send](int channel, int note) {
            send(static_cast<std::uint8_t>(NoteOn | channel), static_cast<std::uint8_t>(note), std::uint8_t{0});
        });
        Reset();
    }

private:
    static std::size_t Index(int channel, int note) { return static_cast<std::size_t>(channel * 128 + (note & 0x7F)); }

    std::bitset<ChannelCount * 128> notes_;
};

}  // namespace klavion::midi
