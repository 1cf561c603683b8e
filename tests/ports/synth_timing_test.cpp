#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/midi/midi_message.h"
#include "ports/cycle_placement.h"
#include "ports/synth/soundfont_location.h"
#include "ports/synth/synth_engine.h"

namespace klavion::test {
namespace {

using midi::Stamp;

TEST(CyclePlacement, AMessageGoesAtItsFrameNeverBeforeTheOneAheadOfIt)
{
    struct Case {
        const char* name;
        std::int64_t due;
        int floor;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"on time", 100, 0, 100},
        {"late: at once", -500, 0, 0},
        {"before the message ahead of it: right after it", 40, 60, 60},
        {"the cycle's last frame", 255, 0, 255},
        {"after the cycle: the next one", 256, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ports::PlaceInCycle(c.due, 256, c.floor), c.expected);
    }
}

constexpr int Rate = 48000;
constexpr int PeriodFrames = 1024;
// `n` frames as steady-clock time.
constexpr Stamp Frames(std::int64_t n)
{
    return n * 1'000'000'000 / Rate;
}
// FluidSynth renders in blocks of 64 frames, and a note starts at a block's
// edge: within that many frames of its place, either way.
constexpr int Block = 64;

class SynthTiming : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        const std::string soundFont = ports::FindSoundFont({}, &error);
        ASSERT_FALSE(soundFont.empty()) << error;
        engine = ports::SynthEngine::Create(Rate, &error);
        ASSERT_TRUE(engine) << error;
        ASSERT_TRUE(engine->LoadSoundFont(soundFont));
    }

    // The first frame of a period of PeriodFrames that sounds; -1 for none.
    // A note's samples take a while to rise above -60 dB: only differences
    // between onsets tell where notes were placed.
    int Onset(Stamp due)
    {
        std::vector<float> left(PeriodFrames), right(PeriodFrames);
        engine->Render(left.data(), right.data(), PeriodFrames, due);
        for (int i = 0; i < PeriodFrames; ++i) {
            if (std::fabs(left[i]) > 1e-3f || std::fabs(right[i]) > 1e-3f)
                return i;
        }
        return -1;
    }

    // Where a note placed at the first frame of a period starts to sound.
    int Attack()
    {
        SetUp();
        EXPECT_TRUE(engine->Take({midi::NoteOn, 60, 110, due + Frames(-PeriodFrames)}));
        const int attack = Onset(due);
        EXPECT_GE(attack, 0);
        return attack;
    }

    std::unique_ptr<ports::SynthEngine> engine;
    const Stamp due = midi::Now();
};

// A note stamped `offset` frames into a period sounds `offset` frames into
// the period rendered one period later: the same delay after every key.
TEST_F(SynthTiming, EachNoteStartsOnePeriodAfterItsKey)
{
    const int attack = Attack();
    for (const int offset : {40, 100, 300, 700}) {
        SCOPED_TRACE(offset);
        SetUp();
        ASSERT_TRUE(engine->Take({midi::NoteOn, 60, 110, due + Frames(offset - PeriodFrames)}));
        EXPECT_NEAR(Onset(due) - attack, offset, Block - 1);
    }
}

TEST_F(SynthTiming, ANoteDueInALaterPeriodWaitsForItAndALateOneSoundsAtOnce)
{
    const int attack = Attack();
    SetUp();
    const Stamp later = due + Frames(300);  // 300 frames into the next period
    ASSERT_TRUE(engine->Take({midi::NoteOn, 60, 110, later}));
    EXPECT_EQ(Onset(due), -1) << "sounded before its period";
    EXPECT_NEAR(Onset(due + Frames(PeriodFrames)) - attack, 300, Block - 1);

    SetUp();
    ASSERT_TRUE(engine->Take({midi::NoteOn, 60, 110, due + Frames(-10 * PeriodFrames)}));
    EXPECT_EQ(Onset(due), attack) << "a message that comes late plays at the first frame";
}

}  // namespace
}  // namespace klavion::test
