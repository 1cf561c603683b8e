#pragma once
// MIDI short messages as the engine sends them.
#include <cstdint>

namespace klavion::midi {

constexpr std::int16_t NoteOn = 0x90;         // + channel index 0..15
constexpr std::int16_t ControlChange = 0xB0;  // + channel index
constexpr std::int16_t ProgramChange = 0xC0;  // + channel index
constexpr std::int16_t PanController = 10;

// Packs status, data 1 and data 2 (each 0..255) into the 32-bit short message:
// byte 0 status, byte 1 data 1, byte 2 data 2, byte 3 zero. Done in arithmetic
// wide enough that no product overflows, so data bytes above 127 still land in
// their own byte.
constexpr std::uint32_t packShortMessage(std::int32_t status, std::int32_t data1, std::int32_t data2)
{
    const std::int32_t lower = data1 * 256 + status;
    const std::int32_t upper = data2 * 256 * 256;
    return static_cast<std::uint32_t>(lower + upper);
}

constexpr std::uint8_t statusOf(std::uint32_t message) { return message & 0xFF; }
constexpr std::uint8_t data1Of(std::uint32_t message) { return (message >> 8) & 0xFF; }
constexpr std::uint8_t data2Of(std::uint32_t message) { return (message >> 16) & 0xFF; }

}  // namespace klavion::midi
