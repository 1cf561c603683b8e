/*
 * Checks the record of which notes sound on which channel. Each case's messages are applied in
 * turn to a fresh record, which is then looked at in two ways: one test reads it through its
 * queries, the other releases everything and compares the messages this sends. Both expect the
 * same words, so what is reported as sounding and what gets released cannot drift apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/midi/midi_message.h"
#include "core/midi/sounding_notes.h"
#include "tests/recording_output.h"

namespace klavion::test {
namespace {

using midi::ControlChange;
using midi::NoteOff;
using midi::NoteOn;

// Stands in a row of messages for Reset(): what the output's queues put in
// the place of messages that did not fit, and what the keys do when some of
// the input's were lost.
constexpr Bytes ResetAll{-1, 0, 0};

// A row of messages as an output, an input or the JACK port sees them, and
// what sounds after them as "channel:note" words, channel by channel, each
// channel's notes from the lowest up.
struct SoundingCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and no
    // two cases may share one.
    const char* name;
    std::vector<Bytes> messages;
    std::string sounding;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const SoundingCase& c, std::ostream* os) { *os << c.name; }

// Keeps the order it is given and does not sort, so a comparison of words also checks the order in
// which the notes were visited.
std::string Words(const std::vector<std::pair<int, int>>& notes)
{
    std::string words;
    for (const auto& [channel, note] : notes)
        words += (words.empty() ? "" : " ") + std::to_string(channel) + ":" + std::to_string(note);
    return words;
}

// Builds the record from nothing, so no case depends on another.
midi::SoundingNotes After(const std::vector<Bytes>& messages)
{
    midi::SoundingNotes notes;
    for (const Bytes& m : messages) {
        // Tested before the casts below: as a byte, -1 would turn into 255 and pass for a status.
        if (m == ResetAll)
            notes.Reset();
        else
            notes.Apply(static_cast<std::uint8_t>(m[0]), static_cast<std::uint8_t>(m[1]),
                        static_cast<std::uint8_t>(m[2]));
    }
    return notes;
}

class SoundingNotesTest : public ::testing::TestWithParam<SoundingCase> {};

TEST_P(SoundingNotesTest, NotesStartAndEndAsTheirMessagesSay)
{
    // Const, so the queries below have to work without changing the record.
    const midi::SoundingNotes notes = After(GetParam().messages);
    std::vector<std::pair<int, int>> sounding;
    notes.ForEach([&](int channel, int note) { sounding.emplace_back(channel, note); });
    EXPECT_EQ(Words(sounding), GetParam().sounding);
    EXPECT_EQ(notes.Any(), !sounding.empty());
    // Asks about all 128 note numbers, so a wrong yes shows up as well as a missed note. With 0:60
    // 13:0 13:62 15:127 sounding, only 0, 60, 62 and 127 may answer yes.
    for (int note = 0; note < 128; ++note) {
        const bool anywhere = std::ranges::any_of(sounding, [note](const auto& n) { return n.second == note; });
        EXPECT_EQ(notes.SoundsOnAnyChannel(note), anywhere) << "note " << note;
    }
}

// What closing an output sends its destination: a velocity-0 note-on for
// exactly what sounds, and afterwards nothing sounds.
TEST_P(SoundingNotesTest, ReleasingEndsExactlyWhatSounds)
{
    midi::SoundingNotes notes = After(GetParam().messages);
    std::vector<std::pair<int, int>> released;
    // The channel travels in the status: 0x9D splits into the kind NoteOn and channel 13.
    notes.ReleaseAll([&](std::uint8_t status, std::uint8_t note, std::uint8_t velocity) {
        EXPECT_EQ(midi::KindOf(status), NoteOn);
        EXPECT_EQ(velocity, 0);
        released.emplace_back(midi::ChannelOf(status), note);
    });
    EXPECT_EQ(Words(released), GetParam().sounding);
    // The messages sent are not applied back to the record here, so the release itself has to
    // empty it.
    EXPECT_FALSE(notes.Any());
    int more = 0;
    // A second release sends nothing, so releasing twice does not repeat the note-offs.
    notes.ReleaseAll([&](std::uint8_t, std::uint8_t, std::uint8_t) { ++more; });
    EXPECT_EQ(more, 0);
}

// A note is either sounding or not, with no count: two note-ons for 60 are ended by one release.
// Controllers 123 and 120 end only the channel in their status, so 123 on channel 0 leaves 1:62
// sounding, while 121 and the other messages in the last case leave note 60 alone. The channel
// order case is fed from 15 down to 0 to show that the order of arrival does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundingNotesTest,
    ::testing::Values(
        SoundingCase{"nothing", {}, ""},
        SoundingCase{"note_on", {{NoteOn, 60, 100}}, "0:60"},
        SoundingCase{"note_off", {{NoteOn, 60, 100}, {NoteOff, 60, 64}}, ""},
        SoundingCase{"velocity_zero", {{NoteOn + 1, 60, 100}, {NoteOn + 1, 60, 0}}, ""},
        SoundingCase{"velocity_zero_first_starts_nothing", {{NoteOn, 60, 0}}, ""},
        SoundingCase{"off_on_another_channel", {{NoteOn, 60, 100}, {NoteOff + 1, 60, 0}}, "0:60"},
        SoundingCase{"a_note_twice_ends_once", {{NoteOn, 60, 100}, {NoteOn, 60, 90}, {NoteOn, 60, 0}}, ""},
        SoundingCase{"channels_in_order_then_notes",
                     {{NoteOn + 15, 127, 1}, {NoteOn + 13, 62, 1}, {NoteOn + 13, 0, 1}, {NoteOn, 60, 1}},
                     "0:60 13:0 13:62 15:127"},
        SoundingCase{"all_notes_off_ends_its_channel",
                     {{NoteOn, 60, 1}, {NoteOn, 64, 1}, {NoteOn + 1, 62, 1}, {ControlChange, 123, 0}},
                     "1:62"},
        SoundingCase{"all_sound_off_ends_its_channel",
                     {{NoteOn, 60, 1}, {NoteOn + 1, 62, 1}, {ControlChange + 1, 120, 0}},
                     "0:60"},
        SoundingCase{"all_notes_off_then_a_new_note",
                     {{NoteOn + 9, 36, 1}, {ControlChange + 9, 123, 0}, {NoteOn + 9, 38, 1}},
                     "9:38"},
        SoundingCase{"reset_ends_every_channel", {{NoteOn, 60, 1}, {NoteOn + 15, 62, 1}, ResetAll}, ""},
        SoundingCase{"reset_then_a_new_note", {{NoteOn, 60, 1}, ResetAll, {NoteOn + 2, 61, 1}}, "2:61"},
        SoundingCase{"sustain_and_others_change_nothing",
                     {{NoteOn, 60, 1},
                      {ControlChange, midi::SustainController, 127},
                      {ControlChange, 121, 0},
                      {ControlChange, midi::PanController, 64},
                      {midi::PitchBend, 0, 80},
                      {midi::ProgramChange, 5, 0},
                      {midi::KeyPressure, 60, 0},
                      {midi::ChannelPressure, 0, 0}},
                     "0:60"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace klavion::test
