/*
 * Checks how remembered settings and values given at start combine into one output request, and
 * what a choice writes back. The table-driven cases fill a MemorySettings, lay the given values
 * over it and compare the request that RememberedOutput() returns. The other tests go the opposite
 * way: Remember() takes a chosen request, and the fake's saves and writes show which keys were
 * stored and in how many writes. The outputs passed to Remember() decide the keys: SeveralOutputs
 * stores three, DeviceOutputs one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/controls/midi_engine.h"
#include "app/settings.h"
#include "tests/fake_outputs.h"
#include "tests/fake_window.h"

namespace klavion::test {
namespace {

struct RememberedCase {
    const char* name;
    std::optional<std::string> output, connect;  // given on the command line or in the environment
    // Empty text here means that nothing is remembered; an absent optional above means that
    // nothing was given.
    std::string rememberedOutput, rememberedConnect;
    std::string expectedOutput, expectedConnect;
};

void PrintTo(const RememberedCase& c, std::ostream* os) { *os << c.name; }

class RememberedTest : public ::testing::TestWithParam<RememberedCase> {};

// A destination belongs to the output it was remembered with: giving alsa over a remembered jack
// drops synth:in, while giving jack itself keeps it. A destination given alone replaces synth:in
// and leaves the remembered jack in place.
TEST_P(RememberedTest, GivenValuesComeFirstAndADestinationGoesWithItsOutput)
{
    const RememberedCase& c = GetParam();
    MemorySettings settings;
    settings.At(app::MidiOutKey) = c.rememberedOutput;
    settings.At(app::MidiConnectKey) = c.rememberedConnect;
    app::OutputRequest given;
    if (c.output)
        given.output = {*c.output, "--output"};
    if (c.connect)
        given.connect = {*c.connect, "--connect"};
    const app::OutputRequest request = settings.RememberedOutput(SeveralOutputs(), given);
    EXPECT_EQ(request.output.value, c.expectedOutput);
    EXPECT_EQ(request.connect.value, c.expectedConnect);
}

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
    app::OutputRequest chosen;
    chosen.output = {"jack", "the window's choice"};
    chosen.connect = {"fluidsynth:midi_00", "the window's choice"};
    ASSERT_TRUE(settings.Remember(SeveralOutputs(), chosen));
    EXPECT_EQ(settings.saves, (std::vector<std::string>{"MidiOut", "MidiConnect", "SoundFont"}));
    EXPECT_EQ(settings.writes, 1);
    EXPECT_EQ(settings.At(app::MidiOutKey), "jack");
    EXPECT_EQ(settings.At(app::MidiConnectKey), "fluidsynth:midi_00");
    // No soundfont was chosen, yet its key is among the saves above: it is stored as empty text.
    EXPECT_EQ(settings.At(app::SoundFontKey), "");
}

// Where there is nothing to choose but the device, only the device is kept.
TEST(RememberedOutput, ASingleOutputWithoutSoundfontsKeepsOnlyTheDestination)
{
    MemorySettings settings;
    app::OutputRequest chosen;
    chosen.output = {"winmm", "the window's choice"};
    chosen.connect = {"Klänge USB-MIDI", "the window's choice"};
    ASSERT_TRUE(settings.Remember(DeviceOutputs(), chosen));
    EXPECT_EQ(settings.saves, std::vector<std::string>{"MidiConnect"});
    EXPECT_EQ(settings.At(app::MidiConnectKey), "Klänge USB-MIDI");
}

TEST(RememberedOutput, ASoundfontNamedRelativelyIsRememberedByItsFullPath)
{
    MemorySettings settings;
    app::OutputRequest chosen;
    chosen.output = {"synth", "the window's choice"};
    // The path is made absolute and its ".." folded away, so fonts/../gm.sf2 is stored as gm.sf2
    // under the current directory and no longer depends on where the program is started.
    chosen.soundFont = {"fonts/../gm.sf2", "--soundfont"};
    ASSERT_TRUE(settings.Remember(SeveralOutputs(), chosen));
    EXPECT_EQ(settings.At(app::SoundFontKey), (std::filesystem::current_path() / "gm.sf2").string());
}

}  // namespace
}  // namespace klavion::test
