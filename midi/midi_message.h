#pragma once
// MIDI short messages as the engine sends them.
#include <cstddef>
#include <cstdint>

namespace klavion::midi {

constexpr std::uint8_t NoteOn = 0x90;         // + channel index 0..15
constexpr std::uint8_t NoteOff = 0x80;        // + channel index; never sent, but understood
constexpr std::uint8_t ControlChange = 0xB0;  // + channel index
constexpr std::uint8_t ProgramChange = 0xC0;  // + channel index
constexpr std::uint8_t KeyPressure = 0xA0;      // + channel index; never sent
constexpr std::uint8_t ChannelPressure = 0xD0;  // + channel index; never sent
constexpr std::uint8_t PitchBend = 0xE0;        // + channel index; never sent
constexpr std::uint8_t PanController = 10;
constexpr std::uint8_t SustainController = 64;
constexpr std::uint8_t AllSoundOffController = 120;
constexpr std::uint8_t AllNotesOffController = 123;

constexpr std::uint8_t KindOf(std::uint8_t status) { return status & 0xF0; }
constexpr int ChannelOf(std::uint8_t status) { return status & 0x0F; }
// A message of one channel (0x80..0xEF), as against system exclusive,
// system common and real-time messages (0xF0..0xFF) and data bytes.
constexpr bool IsChannelMessage(std::uint8_t status) { return status >= 0x80 && status < 0xF0; }
// Bytes a channel message takes on the wire: a program change and channel
// pressure have one data byte, the others two.
constexpr std::size_t LengthOf(std::uint8_t status)
{
    return KindOf(status) == ProgramChange || KindOf(status) == ChannelPressure ? 2 : 3;
}

// The 32-bit short message of the system MIDI calls: byte 0 status, byte 1
// data 1, byte 2 data 2, byte 3 zero. Computed in arithmetic wide enough that
// no product overflows, so data bytes above 127 still land in their own byte.
constexpr std::uint32_t PackShortMessage(std::int32_t status, std::int32_t data1, std::int32_t data2)
{
    const std::int32_t lower = data1 * 256 + status;
    const std::int32_t upper = data2 * 256 * 256;
    return static_cast<std::uint32_t>(lower + upper);
}

}  // namespace klavion::midi
