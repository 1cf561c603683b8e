#pragma once
// MIDI short messages as the engine sends them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

// A whole channel message: a status 0x80..0xEF and data bytes 0..127;
// `data2` is 0 for the kinds with one data byte.
struct ChannelMessage {
    std::uint8_t status, data1, data2;
    friend constexpr bool operator==(const ChannelMessage&, const ChannelMessage&) = default;
};

// What a MIDI input takes in: the channel message `bytes` hold when they are
// one whole channel message (its status, exactly the data bytes its kind
// takes, each below 0x80), else nothing. Anything else (system exclusive,
// real-time and system common messages, stray data bytes, a status cut short
// or run on, data bytes that are statuses) is dropped at the input, before
// the keys or an output see it. Running status is not understood: a message
// starts with its status. Allocates nothing and takes no lock: any thread, a
// real-time one too.
constexpr std::optional<ChannelMessage> WholeChannelMessage(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || !IsChannelMessage(bytes[0]) || bytes.size() != LengthOf(bytes[0]))
        return std::nullopt;
    for (const std::uint8_t data : bytes.subspan(1)) {
        if (data >= 0x80)
            return std::nullopt;
    }
    return ChannelMessage{bytes[0], bytes[1], bytes.size() > 2 ? bytes[2] : std::uint8_t{0}};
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

// The channel message a short message packed as above carries (as the
// system's MIDI input hands them over), or nothing; the status says how
// many of its bytes count, and the bytes above those are not looked at.
constexpr std::optional<ChannelMessage> UnpackShortMessage(std::uint32_t packed)
{
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                                   static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
    return WholeChannelMessage(std::span(bytes, LengthOf(bytes[0])));
}

}  // namespace klavion::midi
