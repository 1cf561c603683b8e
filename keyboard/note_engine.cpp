#include "keyboard/note_engine.h"

#include "midi/midi_message.h"

namespace klavion::keyboard {

void NoteEngine::PlayKey(std::int16_t key)
{
    const std::int16_t channel = state_.CurrentChannel;
    const auto note = static_cast<std::int16_t>(key + state_.ChannelTranspose[channel]);
    // Key repeat and the stream of drag moves over one key come here again
    // and again; only the last entry is compared, by note alone.
    if (!held_.empty() && held_.back().note == note)
        return;

    view_.SetKeyPressed(key, true);  // drawn before the note goes out
    port_.MidiStatus = static_cast<std::int16_t>(midi::NoteOn + channel);
    port_.MidiData2 = state_.CurrentVolume;
    port_.MidiData1 = note;
    port_.SendShortMessage();
    held_.push_back({port_.MidiData1, channel, key});
}

void NoteEngine::ReleaseAllKeys()
{
    for (const HeldNote& entry : held_) {
        port_.MidiStatus = static_cast<std::int16_t>(midi::NoteOn + entry.channel);
        port_.MidiData2 = 0;
        port_.MidiData1 = entry.note;
        port_.SendShortMessage();
        view_.SetKeyPressed(entry.key, false);
    }
    held_.clear();
}

}  // namespace klavion::keyboard
