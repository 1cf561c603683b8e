#pragma once
// The notes a MIDI input has sounding, per channel, as its messages start
// and end them: a note-on starts one; a note-off, a note-on at velocity 0,
// all-notes-off and all-sound-off (the whole channel) end them.
#include <bitset>
#include <cstdint>

#include "core/midi/channel_state.h"
#include "core/midi/midi_message.h"

namespace klavion::midi {

class InputNotes {
public:
    // Any message; true when it changed what sounds.
    bool Apply(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        const int channel = ChannelOf(status);
        switch (KindOf(status)) {
        case NoteOn:
            return Set(channel, data1, data2 > 0);
        case NoteOff:
            return Set(channel, data1, false);
        case ControlChange:
            if (data1 == AllNotesOffController || data1 == AllSoundOffController) {
                bool changed = false;
                for (int note = 0; note < 128; ++note)
                    changed = Set(channel, note, false) || changed;
                return changed;
            }
            return false;
        default:
            return false;
        }
    }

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

    // Calls `each(channel, note)` for every note sounding, channel by channel.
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

    void Clear() { notes_.reset(); }

private:
    static std::size_t Index(int channel, int note) { return static_cast<std::size_t>(channel * 128 + (note & 0x7F)); }
    bool Set(int channel, int note, bool on)
    {
        const std::size_t index = Index(channel, note);
        const bool changed = notes_.test(index) != on;
        notes_.set(index, on);
        return changed;
    }

    std::bitset<ChannelCount * 128> notes_;
};

}  // namespace klavion::midi
