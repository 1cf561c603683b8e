#pragma once
// What may come in on a MIDI input, good and bad, and what an input keeps of
// each: a whole channel message (status 0x80..0xEF, the data bytes its kind
// takes and no more, each below 0x80) goes on unchanged; anything else is
// dropped. Every input's conversion is driven by this one table.
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "core/midi/midi_message.h"

namespace klavion::midi {

inline void PrintTo(const ChannelMessage& m, std::ostream* os)
{
    *os << std::hex << int{m.status} << ' ' << int{m.data1} << ' ' << int{m.data2} << std::dec;
}

}  // namespace klavion::midi

namespace klavion::test {

struct InputEvent {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<midi::ChannelMessage> kept;  // nothing: dropped
    // Dropped for its length alone: a form that carries no length of its
    // own (a packed short message, where the status says it) cannot hold it.
    bool lengthAlone = false;
};

inline const std::vector<InputEvent>& InputEvents()
{
    constexpr bool LengthAlone = true;
    static const std::vector<InputEvent> events = {
        // Whole channel messages, one of each kind.
        {"note_on", {0x93, 0x3C, 0x64}, midi::ChannelMessage{0x93, 0x3C, 0x64}},
        {"note_on_velocity_zero", {0x90, 0x3C, 0x00}, midi::ChannelMessage{0x90, 0x3C, 0x00}},
        {"note_off_lowest", {0x80, 0x00, 0x00}, midi::ChannelMessage{0x80, 0x00, 0x00}},
        {"note_off_highest", {0x8F, 0x7F, 0x7F}, midi::ChannelMessage{0x8F, 0x7F, 0x7F}},
        {"key_pressure", {0xA3, 0x10, 0x09}, midi::ChannelMessage{0xA3, 0x10, 0x09}},
        {"control_change", {0xB0, 0x40, 0x7F}, midi::ChannelMessage{0xB0, 0x40, 0x7F}},
        {"program_change", {0xC9, 0x05}, midi::ChannelMessage{0xC9, 0x05, 0x00}},
        {"channel_pressure", {0xD1, 0x30}, midi::ChannelMessage{0xD1, 0x30, 0x00}},
        {"pitch_bend", {0xEE, 0x7F, 0x7F}, midi::ChannelMessage{0xEE, 0x7F, 0x7F}},
        // A data byte of 0x80 or more: a note that is no note, a status
        // where data belongs (these four came out of an input once).
        {"note_above_127", {0x96, 0xE0, 0x0A}, std::nullopt},
        {"velocity_above_127", {0x89, 0x7E, 0xD4}, std::nullopt},
        {"pressure_note_above_127", {0xAB, 0x83, 0x77}, std::nullopt},
        {"velocity_a_status", {0x9A, 0x25, 0x90}, std::nullopt},
        {"program_above_127", {0xC0, 0x80}, std::nullopt},
        {"clock_in_the_middle", {0x90, 0xF8, 0x64}, std::nullopt},
        {"exclusive_in_the_middle", {0xB0, 0x07, 0xF0}, std::nullopt},
        // Cut short or run on.
        {"nothing", {}, std::nullopt},
        {"status_alone", {0x90}, std::nullopt, LengthAlone},
        {"note_on_cut_short", {0x90, 0x3C}, std::nullopt, LengthAlone},
        {"pressure_alone", {0xD0}, std::nullopt, LengthAlone},
        {"program_change_run_on", {0xC0, 0x05, 0x40}, std::nullopt, LengthAlone},
        {"note_on_run_on", {0x90, 0x3C, 0x64, 0x00}, std::nullopt},
        {"running_status", {0x90, 0x3C, 0x64, 0x3E, 0x64}, std::nullopt},
        {"clock_then_note_on", {0x90, 0xF8, 0x3C, 0x64}, std::nullopt},
        // Data bytes with no status before them.
        {"stray_data_byte", {0x3C}, std::nullopt},
        {"stray_data_bytes", {0x3C, 0x64}, std::nullopt},
        {"stray_data_three", {0x3C, 0x64, 0x00}, std::nullopt},
        // System exclusive, system common and real-time messages.
        {"system_exclusive", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, std::nullopt},
        {"short_system_exclusive", {0xF0, 0x7E, 0xF7}, std::nullopt},
        {"end_of_exclusive", {0xF7}, std::nullopt},
        {"quarter_frame", {0xF1, 0x20}, std::nullopt},
        {"song_position", {0xF2, 0x10, 0x20}, std::nullopt},
        {"tune_request", {0xF6}, std::nullopt},
        {"clock", {0xF8}, std::nullopt},
        {"start", {0xFA}, std::nullopt},
        {"undefined_real_time", {0xFD}, std::nullopt},
        {"active_sensing", {0xFE}, std::nullopt},
        {"reset", {0xFF}, std::nullopt},
    };
    return events;
}

}  // namespace klavion::test
