#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/output_menu.h"
#include "app/output_selection.h"
#include "tests/fake_outputs.h"
#include "tests/fixtures.h"
#include "tests/menu_captions.h"

namespace klavion::test {
namespace {

// The program's selection over a table of outputs, opened as the start-up
// opens it.
template <typename Outputs>
struct Selected {
    explicit Selected(std::vector<app::Destination> destinations = {}, bool opens = true)
    {
        World().destinations = std::move(destinations);
        World().record.failOpen = !opens;
        selection.Attach(engine);
        testing::internal::CaptureStderr();
        engine.Start();
        stderrText = testing::internal::GetCapturedStderr();
        World().record.Clear();
    }

    Outputs outputs;  // first: it makes the world afresh
    MemorySettings settings;
    app::OutputSelection selection{settings, outputs, {}};
    controls::MidiEngine engine{selection.Factory()};
    std::string stderrText;
};

// An output that cannot open leaves the program silent and says why, in one
// line on stderr and in the window; a choice made in the menu switches at
// once and is remembered.
TEST(OutputSelection, SaysWhyNothingSoundsAndSwitchesOnAChoice)
{
    Selected<SeveralOutputs> s({}, false);
    EXPECT_FALSE(s.engine.port.IsOpen());
    EXPECT_EQ(s.stderrText, "klavion: the fake refuses; running without sound\n");
    EXPECT_EQ(s.selection.StatusLine(), "No sound: the fake refuses");

    World().record.failOpen = false;
    EXPECT_TRUE(s.selection.ChooseOutput("none"));
    EXPECT_TRUE(s.engine.port.IsOpen());
    EXPECT_EQ(s.selection.StatusLine(), "");
    EXPECT_STREQ(s.selection.CurrentOutput().name, "none");
    EXPECT_EQ(s.settings.At(app::MidiOutKey), "none");
    // The new output first hears the channel's program and pan.
    EXPECT_EQ(World().record.Messages(), (std::vector<Bytes>{{0xCD, 0, 0}, {0xBD, 10, 64}}));
}

TEST(OutputMenu, ListsTheOutputsWithWhyTheOthersCannotOpen)
{
    Selected<SeveralOutputs> s(std::vector<app::Destination>{{"synth:in", ""}});
    ASSERT_TRUE(s.selection.ChooseOutput("jack"));

    World().soundFontMissing = "soundfont gm.sf2 not found";
    const app::OutputMenu menu = app::MenuOf(s.selection);
    EXPECT_EQ(Captions(menu.outputs), (std::vector<std::string>{"&Built-in synthesizer (soundfont gm.sf2 not found)",
                                                                 "&JACK *", "&None"}));
    EXPECT_TRUE(menu.canConnect);
    EXPECT_EQ(Captions(menu.destinations), (std::vector<std::string>{"&No connection *", "synth:in"}));
    EXPECT_TRUE(menu.offersSoundFont);
    EXPECT_FALSE(menu.soundFontEnabled);

    ASSERT_TRUE(menu.destinations[1].choose());
    EXPECT_EQ(World().opened.back(), "jack:synth:in");
    EXPECT_EQ(s.settings.At(app::MidiConnectKey), "synth:in");
}

// Windows' shape: one output, the MIDI mapper first, then every device by
// its name.
TEST(OutputMenu, ADeviceIsChosenByNameAndRemembered)
{
    Selected<DeviceOutputs> s(std::vector<app::Destination>{{"Wavetable", ""}, {"Klänge & Töne", ""}, {"Busy Port", "in use elsewhere"}});
    const app::OutputMenu menu = app::MenuOf(s.selection);
    EXPECT_TRUE(menu.outputs.empty());
    EXPECT_FALSE(menu.offersSoundFont);
    EXPECT_EQ(menu.statusLine, "");
    EXPECT_EQ(Captions(menu.destinations), (std::vector<std::string>{"MIDI &Mapper *", "Wavetable",
                                                                      "Klänge && Töne", "Busy Port (in use elsewhere)"}));

    ASSERT_TRUE(menu.destinations[2].choose());
    EXPECT_EQ(World().opened.back(), "winmm:Klänge & Töne");
    EXPECT_EQ(s.settings.At(app::MidiConnectKey), "Klänge & Töne");
    EXPECT_EQ(s.settings.saves, std::vector<std::string>{"MidiConnect"});
    EXPECT_EQ(World().record.closes, 1) << "the old device closes before the new one opens";
    EXPECT_EQ(World().record.Messages(), (std::vector<Bytes>{{0xCD, 0, 0}, {0xBD, 10, 64}}));
    EXPECT_EQ(Captions(app::MenuOf(s.selection).destinations)[2], "Klänge && Töne *");
}

struct StatusCase {
    const char* name;
    const char* remembered;  // "MidiConnect"
    bool opens;
    const char* statusLine;
    const char* notice = "";  // what the output says of itself once open
};

class StatusLineTest : public ::testing::TestWithParam<StatusCase> {};

// The menu's first line says what is not as the user asked.
TEST_P(StatusLineTest, SaysWhatIsNotAsAsked)
{
    const StatusCase& c = GetParam();
    DeviceOutputs outputs;
    World().destinations = {{"Wavetable", ""}, {"Busy Port", "the device is in use"}};
    World().record.failOpen = !c.opens;
    MemorySettings settings;
    settings.At(app::MidiConnectKey) = c.remembered;
    app::OutputSelection selection(settings, outputs, settings.RememberedOutput(outputs, {}));
    controls::MidiEngine engine(selection.Factory());
    selection.Attach(engine);
    testing::internal::CaptureStderr();
    engine.port.OpenMidiOut();
    (void)testing::internal::GetCapturedStderr();
    World().record.notice = c.notice;
    EXPECT_EQ(selection.StatusLine(), c.statusLine);
    EXPECT_EQ(app::MenuOf(selection).statusLine, c.statusLine);
    World().record.notice.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLineTest,
    ::testing::Values(StatusCase{"as_asked", "Wavetable", true, ""},
                      StatusCase{"remembered_device_gone", "Gone Synth", true,
                                 "\"Gone Synth\" is not there; unconnected"},
                      StatusCase{"device_refuses", "Busy Port", true, "No sound: the device is in use"},
                      StatusCase{"nothing_opens", "", false, "No sound: the fake refuses"},
                      // What became of the output since it opened (its
                      // process started again) is newer than how the open
                      // differed from what was asked; why it cannot sound
                      // comes first still.
                      StatusCase{"renewed", "Gone Synth", true, "its process ended and was started again",
                                 "its process ended and was started again"},
                      StatusCase{"renewed_but_refusing", "Busy Port", true, "No sound: the device is in use",
                                 "its process ended and was started again"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace klavion::test
