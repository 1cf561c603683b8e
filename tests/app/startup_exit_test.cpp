/*
 * Runs the start-up and exit sequences against a fake window, settings held in memory and an
 * output that records its messages. RunStartup() opens the port, sends the first sound settings
 * and places the window from the stored Top and Left; RunExit() closes the port, stores the corner
 * and ends the window. Both work on the fixture's shared members, so a test fills the settings
 * before Start() and changes the window between Start() and RunExit(). The position's text form is
 * tested by itself, because what one exit writes the next start has to read.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/exit_sequence.h"
#include "app/startup_sequence.h"
#include "app/window_position.h"
#include "tests/fixtures.h"

namespace klavion::test {
namespace {

class StartupTest : public ::testing::Test {
protected:
    // Called by the tests themselves rather than from SetUp(), so that they can first store a
    // position or change the window.
    void Start() { app::RunStartup(window, settings, engine); }

    FakeWindow window;
    MemorySettings settings;
    OutputRecord out;
    // Stays below out: members are initialised in the order of their declaration, and the engine
    // is built from out's factory.
    controls::MidiEngine engine{out.Factory()};
};

TEST_F(StartupTest, OpensThePortThenSendsOnlyProgramAndPanOnChannel14)
{
    Start();
    EXPECT_EQ(out.opens, 1);
    // The status byte counts channels from 0, so channel 14 goes out as 13; pan 0x40 is 64, the
    // centre.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ProgramChange + 13, 0x00, 0x00},
                                                  {ControlChange + 13, PanController, 0x40}}));
    EXPECT_EQ(engine.controls.ValueText(Control::Channel), " 14");
    EXPECT_EQ(engine.controls.Caption(), "Korvath's Klavion Synthesizer ->  Acoustic Grand Piano");
    // The display counts instruments from 1, so program byte 0 reads "1"; InstrumentName() counts
    // from 0, which makes 127 the last of General MIDI's 128.
    EXPECT_EQ(engine.controls.ValueText(Control::Instrument), "1");
    EXPECT_EQ(engine.catalogue.InstrumentName(127), "Gunshot");
    EXPECT_EQ(window.pointerLog, (std::vector<std::string>{"busy", "default"}));
}

struct PositionCase {
    const char* name;
    std::optional<std::string> top, left;  // nullopt: nothing stored
    float expectedTop, expectedLeft;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

// StartupTest is already a ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PositionTest : public StartupTest, public ::testing::WithParamInterface<PositionCase> {};

// The limits leave 300 twips below the corner and 600 to its right: 15360 - 300 = 15060 and 19200
// - 600 = 18600. Top and left are judged separately: with "-15" and "2400" the top falls back to
// 900 while the left stays 2400.
TEST_P(PositionTest, RestoresTheStoredCornerOrTheDefault)
{
    const PositionCase& c = GetParam();
    if (c.top)
        settings.At(app::TopKey) = *c.top;
    if (c.left)
        settings.At(app::LeftKey) = *c.left;
    Start();
    EXPECT_EQ(window.top, c.expectedTop);
    EXPECT_EQ(window.left, c.expectedLeft);
}

// Screen 19200 x 15360 twips: a top up to 15060 and a left up to 18600 pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionTest,
    ::testing::Values(PositionCase{"nothing_stored", std::nullopt, std::nullopt, 900, 600},
                      PositionCase{"stored", "1350", "2400", 1350, 2400},
                      PositionCase{"negative_top", "-15", "2400", 900, 2400},
                      PositionCase{"zero", "0", "0", 0, 0},
                      PositionCase{"top_at_limit", "15060", "600", 15060, 600},
                      PositionCase{"top_past_limit", "15061", "600", 900, 600},
                      PositionCase{"left_at_limit", "900", "18600", 900, 18600},
                      PositionCase{"left_past_limit", "900", "18601", 900, 600},
                      PositionCase{"left_off_screen", "900", "-300", 900, 600},
                      // Unreadable text keeps the created top, which passes the test.
                      PositionCase{"unreadable_top", "abc", std::nullopt, 2160, 600},
                      PositionCase{"blanks_around", " 12 ", "7.5", 12, 7.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Two monitors side by side, or the second one left of the primary: a corner
// on either, with the margins on that monitor, stays.
TEST_F(StartupTest, ACornerOnAnyMonitorStays)
{
    // The right-hand monitor ends at 19200 + 19200 = 38400, so its last good left is 38400 - 600 =
    // 37800. The left-hand one spans -19200 to 0, and -1000 keeps more than the 600 margin there.
    struct Case { float secondLeft; const char* left; float expectedLeft; } cases[] = {
        {19200, "25000", 25000},   // on the right-hand monitor
        {19200, "37800", 37800},   // at its limit
        {19200, "37801", 600},     // past it: tested against the primary, as designed
        {-19200, "-1000", -1000},  // on a monitor left of the primary
        {-19200, "-19201", 600},   // left of both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Window, settings and engine are made anew for each case, so that no corner or open port
        // carries over from the one before.
        FakeWindow twoScreens;
        twoScreens.screens.push_back({c.secondLeft, 0, 19200, 15360});
        MemorySettings stored;
        // 1350 is within the limits on both monitors, so the left alone decides the outcome.
        stored.At(app::TopKey) = "1350";
        stored.At(app::LeftKey) = c.left;
        OutputRecord silent;
        controls::MidiEngine fresh{silent.Factory()};
        app::RunStartup(twoScreens, stored, fresh);
        EXPECT_EQ(twoScreens.left, c.expectedLeft);
        EXPECT_EQ(twoScreens.top, 1350);
    }
}

// Under a Wayland compositor the window neither moves to the stored corner
// nor writes back the made-up one it reads: the stored text stays as it was,
// and the next start on X11 still finds it.
TEST_F(StartupTest, AWindowSystemThatPlacesWindowsItselfKeepsTheStoredPosition)
{
    settings.At(app::TopKey) = "1500";
    settings.At(app::LeftKey) = "3000";
    // Set before Start(), since the start-up is the first to ask whether the window can be placed.
    window.placeable = false;
    Start();
    EXPECT_EQ(window.top, 2160) << "not moved";
    EXPECT_EQ(window.left, 1365);
    // Stands for the corner such a system reports; it differs from the stored one, so a save at
    // exit would show.
    window.top = -450;
    window.left = -45;
    app::RunExit(window, settings, engine.port);
    EXPECT_EQ(settings.writes, 0);
    EXPECT_EQ(settings.At(app::TopKey), "1500");
    EXPECT_EQ(settings.At(app::LeftKey), "3000");
    EXPECT_EQ(out.closes, 1) << "the rest of the exit runs as usual";
    EXPECT_EQ(window.ends, 1);
}

// The whole text has to be a number: "12abc" is refused rather than read as 12. Refusal is nullopt
// and not 0, because 0 is a valid position; the start-up can then tell the two apart.
TEST(PositionText, ReadsOnlyPlainDecimalNumbers)
{
    for (const char* text : {"abc", "", " ", "0x10", "1e40", "nan", "inf", "-inf", "1,5", "12abc", "--3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(app::ParsePositionText(text), std::nullopt);
    }
    EXPECT_EQ(app::ParsePositionText("+45"), 45.0f);
    EXPECT_EQ(app::ParsePositionText("-300"), -300.0f);
}

TEST(PositionText, WritesShortestDigitsThatReadBack)
{
    EXPECT_EQ(app::PositionText(1350), "1350");
    EXPECT_EQ(app::PositionText(-300), "-300");
    EXPECT_EQ(app::PositionText(0), "0");
    EXPECT_EQ(app::PositionText(7.5f), "7.5");
    // Compared exactly, with no tolerance: even 0.1f, which binary cannot hold precisely, has to
    // come back as the same float.
    for (float value : {1350.0f, -300.0f, 7.5f, 123456.0f, 0.1f})
        EXPECT_EQ(app::ParsePositionText(app::PositionText(value)), value);
}

class ExitTest : public StartupTest {};

TEST_F(ExitTest, ClosesThePortThenSavesTopAndLeftInTheNormalState)
{
    Start();
    window.top = 1350;
    // The exit stores the corner as it is, without a range test; that is left to the next start,
    // which on a single screen turns a left of -300 into 600.
    window.left = -300;
    app::RunExit(window, settings, engine.port);
    EXPECT_EQ(out.closes, 1);
    EXPECT_EQ(settings.saves, (std::vector<std::string>{"Top", "Left"}));
    EXPECT_EQ(settings.At(app::TopKey), "1350");
    EXPECT_EQ(settings.At(app::LeftKey), "-300");
    EXPECT_EQ(window.ends, 1);
    // The two messages are the program and pan that Start() sent.
    EXPECT_EQ(out.Messages().size(), 2u) << "nothing is sent at exit";
}

TEST_F(ExitTest, SavesNothingWhenMinimized)
{
    settings.At(app::TopKey) = "1200";
    Start();
    window.normal = false;
    // Differs from the stored 1200, so that saving a minimized window's corner would be noticed.
    window.top = 3000;
    app::RunExit(window, settings, engine.port);
    EXPECT_TRUE(settings.saves.empty());
    EXPECT_EQ(settings.At(app::TopKey), "1200");
    EXPECT_EQ(window.ends, 1);
}

TEST_F(ExitTest, AFailedSaveStillEndsTheProgram)
{
    Start();
    settings.failWrites = true;
    testing::internal::CaptureStderr();
    app::RunExit(window, settings, engine.port);
    const std::string err = testing::internal::GetCapturedStderr();
    // The fake lists a save even when its write fails, which is why Top appears here.
    EXPECT_EQ(settings.saves, std::vector<std::string>{"Top"}) << "Left is not tried after Top failed";
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(err, "") << "the store says why, once";
}

}  // namespace
}  // namespace klavion::test
