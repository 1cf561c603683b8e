/*
 * Keeps one bit per channel and note, so a note struck twice still gets a single release.
 */
#include "platform/sounding_notes.h"

#include "midi/midi_message.h"

namespace klavion::platform {

void SoundingNotes::Track(std::uint32_t message)
{
    const int status = midi::statusOf(message);
    const int kind = status & 0xF0;
    // Note 60 on channel nibble 1 gives 1 * 128 + 60 = slot 188; ReleaseAll divides it back into 1
    // and 60.
    const std::size_t slot = (status & 0x0F) * 128 + (midi::data1Of(message) & 0x7F);
    if (kind == midi::NoteOn)
        sounding_[slot] = midi::data2Of(message) != 0;
    else if (kind == 0x80)
        sounding_[slot] = false;
}

void SoundingNotes::ReleaseAll(const std::function<void(std::uint32_t)>& send)
{
    for (std::size_t slot = 0; slot < sounding_.size(); ++slot) {
        if (sounding_[slot])
            send(midi::packShortMessage(midi::NoteOn + static_cast<int>(slot / 128), static_cast<int>(slot % 128), 0));
    }
    sounding_.reset();
}

}  // namespace klavion::platform
