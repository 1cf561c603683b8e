#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/keyboard/input_keys.h"
#include "core/keyboard/note_engine.h"
#include "core/midi/input_notes.h"
#include "core/midi/input_through.h"
#include "core/midi/midi_message.h"
#include "tests/fixtures.h"
#include "tests/input_events.h"

namespace klavion::test {
namespace {

using midi::InputMessage;

// The rule at the edge of every input, on the bytes as they came.
TEST(WholeChannelMessage, KeepsWholeChannelMessagesOnlyAndUnchanged)
{
    for (const InputEvent& event : InputEvents()) {
        SCOPED_TRACE(event.name);
        EXPECT_EQ(midi::WholeChannelMessage(event.bytes), event.kept);
    }
}

// The form Windows' MIDI input hands a message over in (winmm's MIM_DATA):
// the bytes packed into 32 bits, the first lowest, with no length but the
// one its status says; so the events dropped for their length alone cannot
// arrive in it, nor events of more than three bytes.
TEST(UnpackShortMessage, KeepsWhatTheSameBytesWouldKeep)
{
    for (const InputEvent& event : InputEvents()) {
        if (event.bytes.size() > 3 || event.lengthAlone)
            continue;
        SCOPED_TRACE(event.name);
        std::uint32_t packed = 0;
        for (std::size_t i = 0; i < event.bytes.size(); ++i)
            packed |= std::uint32_t{event.bytes[i]} << (8 * i);
        EXPECT_EQ(midi::UnpackShortMessage(packed), event.kept);
    }
}

TEST(UnpackShortMessage, LooksOnlyAtTheBytesItsStatusTakes)
{
    EXPECT_EQ(midi::UnpackShortMessage(0xFF643C90), (midi::ChannelMessage{0x90, 0x3C, 0x64}));
    EXPECT_EQ(midi::UnpackShortMessage(0x00F005C9), (midi::ChannelMessage{0xC9, 0x05, 0x00}));
    EXPECT_EQ(midi::UnpackShortMessage(0x7F8030D2), (midi::ChannelMessage{0xD2, 0x30, 0x00}));
    EXPECT_EQ(midi::UnpackShortMessage(midi::PackShortMessage(0x9D, 60, 100)), (midi::ChannelMessage{0x9D, 60, 100}));
}

// What sounds after each of a row of messages from the input, on channels
// 0 and 1, as "channel:note" words.
struct SoundingCase {
    const char* name;
    std::vector<Bytes> messages;
    std::string sounding;
};

void PrintTo(const SoundingCase& c, std::ostream* os) { *os << c.name; }

class InputNotesTest : public ::testing::TestWithParam<SoundingCase> {};

TEST_P(InputNotesTest, NotesStartAndEndAsTheirMessagesSay)
{
    midi::InputNotes notes;
    for (const Bytes& m : GetParam().messages)
        notes.Apply(static_cast<std::uint8_t>(m[0]), static_cast<std::uint8_t>(m[1]), static_cast<std::uint8_t>(m[2]));
    std::string sounding;
    notes.ForEach([&](int channel, int note) {
        sounding += (sounding.empty() ? "" : " ") + std::to_string(channel) + ":" + std::to_string(note);
    });
    EXPECT_EQ(sounding, GetParam().sounding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputNotesTest,
    ::testing::Values(
        SoundingCase{"note_on", {{0x90, 60, 100}}, "0:60"},
        SoundingCase{"note_off", {{0x90, 60, 100}, {0x80, 60, 64}}, ""},
        SoundingCase{"velocity_zero", {{0x91, 60, 100}, {0x91, 60, 0}}, ""},
        SoundingCase{"off_on_another_channel", {{0x90, 60, 100}, {0x81, 60, 0}}, "0:60"},
        SoundingCase{"all_notes_off_ends_its_channel", {{0x90, 60, 1}, {0x91, 62, 1}, {0xB0, 123, 0}}, "1:62"},
        SoundingCase{"all_sound_off_ends_its_channel", {{0x90, 60, 1}, {0x91, 62, 1}, {0xB1, 120, 0}}, "0:60"},
        SoundingCase{"sustain_and_others_change_nothing", {{0xB0, 64, 127}, {0xE0, 0, 80}, {0xC0, 5, 0}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The input's messages through the pass-through to a recording output.
struct Through {
    Through()
    {
        port.SetInputThrough(&through);
        port.OpenMidiOut();
    }
    // What the window's keys would take, as bytes.
    std::vector<Bytes> ForKeys()
    {
        std::vector<Bytes> taken;
        through.TakeForKeys([&](const InputMessage& m) { taken.push_back({m.status, m.data1, m.data2}); });
        return taken;
    }

    OutputRecord record;
    midi::InputThrough through;  // outlives the port
    midi::MidiOutPort port{record.Factory()};
};

TEST(InputThrough, ChannelMessagesGoOnUnchangedAndInOrderSystemMessagesDoNot)
{
    Through t;
    const std::vector<Bytes> channel = {{0xB0, 64, 127}, {0x90, 16, 80}, {0xE3, 0, 80}, {0xC3, 5, 0},
                                        {0xD3, 48, 0},   {0xA3, 16, 9},  {0x80, 16, 0}, {0xB0, 64, 0}};
    for (const Bytes& m : channel) {
        t.through.Receive({static_cast<std::uint8_t>(m[0]), static_cast<std::uint8_t>(m[1]),
                           static_cast<std::uint8_t>(m[2])});
        t.through.Receive({0xF8, 0, 0});  // clock
        t.through.Receive({0xFE, 0, 0});  // active sensing
        t.through.Receive({0xF0, 0x7E, 0x7F});
    }
    EXPECT_EQ(t.record.passed, channel);
    EXPECT_TRUE(t.record.messages.empty()) << "the window's lane is the window's alone";
    EXPECT_EQ(t.ForKeys(), channel);
}

TEST(InputThrough, WhatWentOutAlreadyOnlyReachesTheKeys)
{
    Through t;
    t.through.Receive({0x90, 60, 100, true});
    EXPECT_TRUE(t.record.passed.empty());
    EXPECT_EQ(t.ForKeys(), (std::vector<Bytes>{{0x90, 60, 100}}));
}

TEST(InputThrough, WhatStillSoundsIsEndedWhenTheSourceGoes)
{
    Through t;
    for (const InputMessage& m : std::vector<InputMessage>{{0x90, 60, 100}, {0x92, 40, 1}, {0x90, 62, 100},
                                                           {0x80, 60, 0}, {0x92, 41, 1, true}})
        t.through.Receive(m);
    t.record.passed.clear();
    t.ForKeys();
    t.through.EndSounding();
    EXPECT_EQ(t.record.passed, (std::vector<Bytes>{{0x90, 62, 0}, {0x92, 40, 0}, {0x92, 41, 0}}));
    EXPECT_EQ(t.ForKeys(), t.record.passed);
    t.through.EndSounding();
    EXPECT_EQ(t.record.passed.size(), 3u) << "nothing sounds any more";
}

TEST(InputThrough, FollowsTheOutputThePortSwitchesTo)
{
    Through t;
    OutputRecord second;
    t.port.SwitchOutput(second.Factory());
    t.through.Receive({0x90, 60, 100});
    EXPECT_TRUE(t.record.passed.empty());
    EXPECT_EQ(second.passed, (std::vector<Bytes>{{0x90, 60, 100}}));
    t.port.CloseMidiOut();
    t.through.Receive({0x80, 60, 0});
    EXPECT_EQ(second.passed.size(), 1u) << "a closed port passes nothing on";
}

TEST(InputThrough, WakesTheWindowOnceUntilItHasTaken)
{
    Through t;
    int wakes = 0;
    t.through.SetWake([&] { ++wakes; });
    for (int note = 0; note < 100; ++note)
        t.through.Receive({0x90, static_cast<std::uint8_t>(note), 1});
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(t.through.TakeForKeys([](const InputMessage&) {}));
    t.through.Receive({0x80, 1, 0});
    EXPECT_EQ(wakes, 2);
}

TEST(InputThrough, AWindowHeldUpLosesTheKeysNotTheOutput)
{
    Through t;
    constexpr int Burst = 5000;  // more than the window's queue holds
    for (int i = 0; i < Burst; ++i)
        t.through.Receive({0x90, static_cast<std::uint8_t>(i % 128), static_cast<std::uint8_t>(i % 2)});
    EXPECT_EQ(t.record.passed.size(), static_cast<std::size_t>(Burst));
    EXPECT_FALSE(t.through.TakeForKeys([](const InputMessage&) {}));
    EXPECT_TRUE(t.through.TakeForKeys([](const InputMessage&) {}));
}

// The input's thread passes on while the window's thread switches outputs:
// each output gets an unbroken, ordered run of what was sent, and none is
// reached after the port dropped it (checked under ThreadSanitizer).
TEST(InputThrough, PassesOnFromItsOwnThreadWhileTheWindowSwitches)
{
    Through t;
    std::vector<OutputRecord> records(20);
    constexpr int Count = 20000;
    std::thread input([&] {
        for (int i = 0; i < Count; ++i)
            t.through.Receive({static_cast<std::uint8_t>(0xB0 | (i >> 14)), static_cast<std::uint8_t>((i >> 7) & 0x7F),
                               static_cast<std::uint8_t>(i & 0x7F)});
    });
    for (OutputRecord& record : records)
        t.port.SwitchOutput(record.Factory());
    input.join();
    t.port.CloseMidiOut();
    std::vector<const OutputRecord*> inOrder{&t.record};
    for (const OutputRecord& record : records)
        inOrder.push_back(&record);
    int last = -1;
    for (const OutputRecord* record : inOrder) {
        for (const Bytes& m : record->passed) {
            const int index = ((m[0] & 0x0F) << 14) | (m[1] << 7) | m[2];
            ASSERT_GT(index, last);
            last = index;
        }
    }
}

// Keys the input lights, beside the keys the user holds.
struct Keys {
    void SetKeyPressed(int key, bool pressed) { log.push_back((pressed ? "press " : "raise ") + std::to_string(key)); }
    void SetKeyLit(int key, bool lit) { log.push_back((lit ? "light " : "unlight ") + std::to_string(key)); }
    std::vector<std::string> log;
};

TEST(InputKeys, LightTheKeysOfTheNotesSoundingAtTheCurrentOctave)
{
    Through t;
    Keys view;
    keyboard::InputKeys<Keys> keys(view);
    for (const InputMessage& m : std::vector<InputMessage>{{0x90, 60, 100}, {0x93, 61, 100}, {0x90, 4, 100},
                                                           {0x90, 127, 100}})
        t.through.Receive(m);
    keys.Take(t.through, 24);
    // Notes 4 and 127 fall outside the keys (5 + 24 .. 64 + 24).
    EXPECT_EQ(view.log, (std::vector<std::string>{"light 36", "light 37"}));
    view.log.clear();
    keys.Show(36);  // an octave up
    EXPECT_EQ(view.log, (std::vector<std::string>{"light 24", "light 25", "unlight 36", "unlight 37"}));
    view.log.clear();
    t.through.Receive({0xB3, 123, 0});
    keys.Take(t.through, 36);
    EXPECT_EQ(view.log, (std::vector<std::string>{"unlight 25"}));
}

// The note engine's release of everything held never touches the input's
// notes: neither a note-off on the output nor the key's light.
TEST(InputKeys, ReleasingTheUsersKeysLeavesTheInputsNotesAlone)
{
    Through t;
    Keys view;
    keyboard::InputKeys<Keys> keys(view);
    midi::ChannelState state;
    state.SetVelocity(100);
    keyboard::NoteEngine<Keys> notes(t.port, state, view);
    t.through.Receive({0x90, 62, 100});
    keys.Take(t.through, 0);
    notes.PlayKey(60);
    notes.ReleaseAllKeys();
    EXPECT_EQ(t.record.messages, (std::vector<Bytes>{{0x90, 60, 100}, {0x90, 60, 0}}));
    EXPECT_EQ(t.record.passed, (std::vector<Bytes>{{0x90, 62, 100}}));
    EXPECT_EQ(view.log, (std::vector<std::string>{"light 62", "press 60", "raise 60"}));
    EXPECT_EQ(notes.HeldCount(), 0);
}

}  // namespace
}  // namespace klavion::test
