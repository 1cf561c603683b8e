/*
 * Keeps one bit per channel and note, set and cleared by the messages tracked, so that a final
 * pass can release what still sounds.
 */
#include "ports/sounding_notes.h"

#include "core/midi/midi_message.h"

namespace klavion::ports {

void SoundingNotes::Track(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // Channel 2, note 60 is slot 2 * 128 + 60 = 316, which ReleaseAll turns back into channel 2,
    // note 60. The mask keeps a data byte above 127 out of the next channel's slots.
    const std::size_t slot = midi::ChannelOf(status) * 128 + (data1 & 0x7F);
    if (midi::KindOf(status) == midi::NoteOn)
        sounding_[slot] = data2 != 0;
    else if (midi::KindOf(status) == midi::NoteOff)
        sounding_[slot] = false;
}

void SoundingNotes::ReleaseAll(const std::function<void(std::uint8_t, std::uint8_t, std::uint8_t)>& send)
{
    for (std::size_t slot = 0; slot < sounding_.size(); ++slot) {
        if (sounding_[slot])
            send(static_cast<std::uint8_t>(midi::NoteOn + slot / 128), static_cast<std::uint8_t>(slot % 128), 0);
    }
    sounding_.reset();
}

}  // namespace klavion::ports
