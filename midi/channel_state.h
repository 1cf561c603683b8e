#pragma once
// What the scroll bars last chose for each MIDI channel. Tables are indexed by
// channel index 0..15 (entry 16 exists and stays unused); an entry nobody has
// written yet reads as 0.
#include <array>
#include <cstdint>

namespace klavion::midi {

constexpr int ChannelTableSize = 17;

struct ChannelState {
    std::array<std::int16_t, ChannelTableSize> ChannelPatch{};      // program 0..127
    std::array<std::int16_t, ChannelTableSize> ChannelVolume{};     // 0..127
    std::array<std::int16_t, ChannelTableSize> ChannelPan{};        // 0..127
    std::array<std::int16_t, ChannelTableSize> ChannelTranspose{};  // semitones: octave * 12

    std::int16_t CurrentChannel = 0;  // 0..15, MIDI channel 1..16
    std::int16_t CurrentVolume = 0;   // velocity of every note-on
};

}  // namespace klavion::midi
