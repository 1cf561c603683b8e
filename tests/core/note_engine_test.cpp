#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/keyboard/input_mapping.h"
#include "core/keyboard/note_engine.h"
#include "tests/fixtures.h"

namespace klavion::test {
namespace {

// Records each drawing together with how many messages had gone out by then.
class RecordingKeys final {
public:
    explicit RecordingKeys(const OutputRecord& out) : out_(out) {}
    void SetKeyPressed(int key, bool pressed)
    {
        // Only the latest state of each key is kept, so a key pressed twice and raised once counts
        // as raised; the log keeps every call.
        pressed_[key] = pressed;
        log.push_back((pressed ? "flat " : "raised ") + std::to_string(key) + " after " +
                      std::to_string(out_.messages.size()));
    }
    bool AnyPressed() const
    {
        for (const auto& [key, pressed] : pressed_)
            if (pressed)
                return true;
        return false;
    }
    std::vector<std::string> log;

private:
    // Read at each drawing, so the record has to outlive this object.
    const OutputRecord& out_;
    std::map<int, bool> pressed_;
};

// Channel index 13, octave 2, velocity 100: the state right after start-up.
class NoteEngineTest : public ::testing::Test {
protected:
    NoteEngineTest()
    {
        // The record is cleared after the start, so message counts in the tests begin at 0 with
        // the first note.
        engine.Start();
        out.Clear();
    }

    // The members are built in this order and each takes the ones above it, so moving one up would
    // hand out something not yet constructed.
    OutputRecord out;
    controls::MidiEngine engine{out.Factory()};
    RecordingKeys keys{out};
    keyboard::NoteEngine<RecordingKeys> notes{engine.port, engine.state, keys};
    keyboard::InputMapping<RecordingKeys> input{notes};
};

TEST_F(NoteEngineTest, PlayKeySendsThenDrawsFlatAndHoldsTheNote)
{
    // The note is the key plus 12 for each octave: 36 + 2 * 12 = 60.
    notes.PlayKey(36);
    // The note goes out first: drawing the key must not make it late.
    EXPECT_EQ(keys.log, std::vector<std::string>{"flat 36 after 1"});
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 60, 100}}));
    ASSERT_EQ(notes.HeldCount(), 1);
    EXPECT_EQ(notes.HeldNotes()[0].note, 60);

    // The same note as the last entry is dropped whole: no message and no second entry, so one
    // release is enough.
    notes.PlayKey(36);  // a repeat
    EXPECT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(notes.HeldCount(), 1);

    notes.ReleaseAllKeys();
    // The release is a note-on with velocity 0, and it too goes out before the key is drawn.
    EXPECT_EQ(out.Messages().back(), (Bytes{NoteOn + 13, 60, 0}));
    EXPECT_EQ(keys.log.back(), "raised 36 after 2");
    EXPECT_EQ(notes.HeldCount(), 0);
}

// Only the latest entry is compared for a repeat, so 36, 38, 36 makes three entries. The release
// sends one message for each, in the order of the presses, although note 60 is ended twice.
TEST_F(NoteEngineTest, AKeyAfterAnotherSoundsAgainAndIsReleasedPerEntry)
{
    notes.PlayKey(36);
    notes.PlayKey(38);
    notes.PlayKey(36);
    notes.ReleaseAllKeys();
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 60, 100}, {NoteOn + 13, 62, 100},
                                                  {NoteOn + 13, 60, 100}, {NoteOn + 13, 60, 0}, {NoteOn + 13, 62, 0},
                                                  {NoteOn + 13, 60, 0}}));
    EXPECT_FALSE(keys.AnyPressed());
}

TEST_F(NoteEngineTest, ReleasingNothingSendsNothing)
{
    notes.ReleaseAllKeys();
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(notes.HeldCount(), 0);
}

TEST_F(NoteEngineTest, OctaveAndVelocityShapeTheNoteOn)
{
    // Both ends of the keys are covered: key 5 at octave 0 is note 5, and key 64 at octave 4 is 64
    // + 48 = 112.
    struct Case { int octave, velocity, key, note; } cases[] = {
        {0, 100, 5, 5}, {4, 100, 64, 112}, {2, 0, 36, 60}, {3, 127, 5, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine.controls.Assign(Control::Octave, c.octave);
        engine.controls.Assign(Control::Velocity, c.velocity);
        // Clearing after the assignments leaves only the note-on to compare, whatever the controls
        // sent.
        out.Clear();
        notes.PlayKey(static_cast<std::int16_t>(c.key));
        EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, c.note, c.velocity}}));
        EXPECT_EQ(notes.HeldCount(), 1) << "a velocity-0 note-on still counts as held";
        // Empties the held list, so the next case again finds exactly one entry.
        notes.ReleaseAllKeys();
    }
}

// The release reaches the channel and key of the press, not the ones current
// at the release: otherwise the note would sound for ever.
TEST_F(NoteEngineTest, ReleaseGoesToTheChannelAndKeyOfThePress)
{
    notes.PlayKey(30);  // note 54 on channel index 13
    engine.controls.Assign(Control::Channel, 2);
    engine.controls.Assign(Control::Octave, 3);
    // From here the count starts again, which is why the key is raised after 1. Worked out afresh
    // at octave 3, key 30 would give note 66 instead of 54.
    out.Clear();
    notes.ReleaseAllKeys();
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 54, 0}}));
    EXPECT_EQ(keys.log.back(), "raised 30 after 1");
}

// A repeat is judged by the note and not by the key alone: key 36 is note 60 at octave 2 and 72 at
// octave 3, so both sound.
TEST_F(NoteEngineTest, AChangedOctaveMakesTheSameKeyANewNote)
{
    notes.PlayKey(36);
    engine.controls.Assign(Control::Octave, 3);
    notes.PlayKey(36);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 60, 100}, {NoteOn + 13, 72, 100}}));
}

TEST_F(NoteEngineTest, EveryNoteIsReleasedHoweverManyAreHeld)
{
    constexpr int presses = 2000;
    // Two keys take turns because a single one would be dropped as a repeat. The last press, i =
    // 1999, is odd, so the last release is key 38's note 62.
    for (int i = 0; i < presses; ++i)
        notes.PlayKey(i % 2 == 0 ? 36 : 38);
    out.Clear();
    notes.ReleaseAllKeys();
    ASSERT_EQ(out.messages.size(), static_cast<std::size_t>(presses));
    EXPECT_EQ(out.Messages()[presses - 1], (Bytes{NoteOn + 13, 62, 0}));
    EXPECT_FALSE(keys.AnyPressed());
}

TEST_F(NoteEngineTest, HeldLetterSoundsOnceAndAnyKeyUpReleasesAll)
{
    // Stands for the keyboard's auto-repeat: 25 key-downs of one letter give one note-on.
    for (int repeat = 0; repeat < 25; ++repeat)
        input.KeyDown('A', 0);
    input.KeyDown('S', 0);
    input.DragOver(40);
    EXPECT_EQ(out.Messages(),
              (std::vector<Bytes>{{NoteOn + 13, 31, 100}, {NoteOn + 13, 38, 100}, {NoteOn + 13, 64, 100}}));
    // The key-up names no key, so it ends all three notes, the dragged one included: three
    // note-ons and three releases make 6.
    input.KeyUp();
    EXPECT_EQ(out.messages.size(), 6u);
    EXPECT_EQ(notes.HeldCount(), 0);
}

// Shift takes the letter a semitone up, from the 31 it sounds alone to 32. Four key-downs leave
// just two messages.
TEST_F(NoteEngineTest, LettersFollowTheModifierState)
{
    input.KeyDown('A', keyboard::ShiftState);
    input.KeyDown('A', keyboard::CtrlState);
    input.KeyDown('P', 0);
    input.KeyDown(0x01000020, keyboard::ShiftState);  // Shift on its own
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 32, 100}, {NoteOn + 13, 31, 100}}));
}

// Staying on a key is a repeat, but coming back to 13 from 14 sounds it again. The eight moves
// thus make four entries, 12, 13, 14, 13, and the drop releases them in that order.
TEST_F(NoteEngineTest, DragSoundsEachKeyEnteredAndTheDropReleasesThemAll)
{
    for (int key : {12, 12, 13, 13, 13, 14, 13, 13})
        input.DragOver(key);
    input.DragDrop();
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 36, 100}, {NoteOn + 13, 37, 100},
                                                  {NoteOn + 13, 38, 100}, {NoteOn + 13, 37, 100}, {NoteOn + 13, 36, 0},
                                                  {NoteOn + 13, 37, 0}, {NoteOn + 13, 38, 0}, {NoteOn + 13, 37, 0}}));
}

// The release here comes without a key-up, from the deactivation alone.
TEST_F(NoteEngineTest, LosingTheWindowReleasesWhatSounds)
{
    input.KeyDown('G', 0);
    input.WindowDeactivated();
    EXPECT_EQ(out.Messages().back(), (Bytes{NoteOn + 13, 60, 0}));
    EXPECT_FALSE(keys.AnyPressed());
}

}  // namespace
}  // namespace klavion::test
