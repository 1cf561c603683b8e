/*
 * Checks how the output a user gave is combined with the one remembered in the settings, and how a
 * new choice is written back. The table-driven cases cover the merging by WithRemembered, and the
 * next two tests cover what Remember stores. The last test runs an OutputSelection with a real
 * engine, from a failed open to a working choice. MemorySettings holds the values under their full
 * keys, so each test can fill or read them directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "controls/midi_engine.h"
#include "mainwindow/output_selection.h"
#include "mainwindow/remembered_output.h"
#include "tests/fake_window.h"

namespace klavion::test {
namespace {

struct RememberedCase {
    const char* name;
    // No value means not given, and the request then keeps its default; the remembered strings are
    // stored in every case, empty ones included.
    std::optional<std::string> output, connect;  // given on the command line or in the environment
    std::string rememberedOutput, rememberedConnect;
    std::string expectedOutput, expectedConnect;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const RememberedCase& c, std::ostream* os) { *os << c.name; }

class RememberedTest : public ::testing::TestWithParam<RememberedCase> {};

TEST_P(RememberedTest, GivenValuesComeFirstAndADestinationGoesWithItsOutput)
{
    const RememberedCase& c = GetParam();
    MemorySettings settings;
    settings.values["Korvath/Velmora/MidiOut"] = c.rememberedOutput;
    settings.values["Korvath/Velmora/MidiConnect"] = c.rememberedConnect;
    outputs::OutputRequest given;
    if (c.output)
        given.output = {*c.output, "--output"};
    if (c.connect)
        given.connect = {*c.connect, "--connect"};
    const outputs::OutputRequest request = mainwindow::WithRemembered(given, settings);
    EXPECT_EQ(request.output.value, c.expectedOutput);
    EXPECT_EQ(request.connect.value, c.expectedConnect);
}

// A remembered destination only holds for the output it was saved with: given "alsa" against a
// remembered "jack" with "synth:in", the destination comes out empty, while given "jack" keeps it.
// The case names become part of the test names, so they must be unique and free of spaces and
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedTest,
    ::testing::Values(
        RememberedCase{"nothing_anywhere", std::nullopt, std::nullopt, "", "", "", ""},
        RememberedCase{"remembered_only", std::nullopt, std::nullopt, "jack", "synth:in", "jack", "synth:in"},
        RememberedCase{"given_output_wins", "alsa", std::nullopt, "jack", "synth:in", "alsa", ""},
        RememberedCase{"given_same_output_keeps_destination", "jack", std::nullopt, "jack", "synth:in", "jack",
                       "synth:in"},
        RememberedCase{"given_destination_wins", std::nullopt, "other:in", "jack", "synth:in", "jack", "other:in"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RememberedOutput, AChoiceIsSavedUnderItsThreeKeysInOneWrite)
{
    MemorySettings settings;
    outputs::OutputRequest chosen;
    chosen.output = {"jack", "the window's choice"};
    chosen.connect = {"fluidsynth:midi_00", "the window's choice"};
    ASSERT_TRUE(mainwindow::Remember(chosen, settings));
    // The comparison is ordered, and the soundfont's key is written even though none was chosen,
    // with an empty value.
    EXPECT_EQ(settings.saves, (std::vector<std::string>{"MidiOut", "MidiConnect", "SoundFont"}));
    EXPECT_EQ(settings.writes, 1);
    EXPECT_EQ(settings.values["Korvath/Velmora/MidiOut"], "jack");
    EXPECT_EQ(settings.values["Korvath/Velmora/MidiConnect"], "fluidsynth:midi_00");
    EXPECT_EQ(settings.values["Korvath/Velmora/SoundFont"], "");
}

TEST(RememberedOutput, ASoundfontNamedRelativelyIsRememberedByItsFullPath)
{
    MemorySettings settings;
    outputs::OutputRequest chosen;
    chosen.output = {"synth", "the window's choice"};
    chosen.soundFont = {"fonts/../gm.sf2", "--soundfont"};
    ASSERT_TRUE(mainwindow::Remember(chosen, settings));
    // The `fonts/..` pair must be folded away as well as the path made absolute.
    EXPECT_EQ(settings.values["Korvath/Velmora/SoundFont"], (std::filesystem::current_path() / "gm.sf2").string());
}

// Nothing can sound without a soundfont: the window is told why, and a
// choice made in the menu switches at once and is remembered.
TEST(OutputSelection, SaysWhyNothingSoundsAndSwitchesOnAChoice)
{
    MemorySettings settings;
    outputs::OutputRequest request;
    request.soundFont = {"/nonexistent/klavion-test.sf2", "--soundfont"};
    // The selection comes before the engine, which is built from its factory, and so is destroyed
    // after it; Attach then gives the selection the engine whose port it switches.
    mainwindow::OutputSelection selection(settings, request);
    controls::MidiEngine engine(selection.Factory());
    selection.Attach(engine);
    testing::internal::CaptureStderr();
    engine.port.OpenMidiOut();
    (void)testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine.port.IsOpen());
    EXPECT_EQ(selection.Trouble(), "soundfont /nonexistent/klavion-test.sf2 (--soundfont) not found");

    // Nothing here opens the port again: the choice itself has to do that and clear the trouble.
    selection.ChooseOutput("none");
    EXPECT_TRUE(engine.port.IsOpen());
    EXPECT_EQ(selection.Trouble(), "");
    EXPECT_EQ(selection.CurrentOutput(), "none");
    EXPECT_EQ(settings.values["Korvath/Velmora/MidiOut"], "none");
    // The soundfont from the request is saved along with the choice, although "none" was picked.
    EXPECT_EQ(settings.values["Korvath/Velmora/SoundFont"], "/nonexistent/klavion-test.sf2");
}

}  // namespace
}  // namespace klavion::test
