#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "app/output_menu.h"
#include "app/output_selection.h"
#include "tests/fake_outputs.h"
#include "tests/fixtures.h"
#include "tests/menu_captions.h"
#include "tests/window_thread.h"

namespace klavion::test {
namespace {

// The program's selection over a table of outputs, opened as the start-up
// opens it; the outputs chosen later open on the worker, and the test's
// thread, as the window's, takes them.
template <typename Outputs>
struct Selected {
    explicit Selected(std::vector<app::Destination> destinations = {}, bool opens = true)
    {
        World().destinations = std::move(destinations);
        World().record.failOpen = !opens;
        selection.Attach(engine, worker);
        testing::internal::CaptureStderr();
        engine.Start();
        stderrText = testing::internal::GetCapturedStderr();
        World().record.Clear();
    }

    // Applies `choose` (a choice; true when remembered) and waits until the
    // output it asked for is in use.
    void Choose(const std::function<bool()>& choose)
    {
        ASSERT_TRUE(choose());
        while (selection.Switching())
            ASSERT_TRUE(window.DeliverNext()) << "a switch under way never finished";
    }

    Outputs outputs;  // first: it makes the world afresh
    MemorySettings settings;
    app::OutputSelection selection{settings, outputs, {}};
    controls::MidiEngine engine{selection.Factory()};
    app::Worker worker;
    WindowThread window{worker};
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
    s.Choose([&] { return s.selection.ChooseOutput("none"); });
    EXPECT_TRUE(s.engine.port.IsOpen());
    EXPECT_EQ(s.selection.StatusLine(), "");
    EXPECT_STREQ(s.selection.CurrentOutput().name, "none");
    EXPECT_EQ(s.settings.At(app::MidiOutKey), "none");
    // The new output first hears the channel's program and pan.
    EXPECT_EQ(World().record.Messages(), (std::vector<Bytes>{{0xCD, 0, 0}, {0xBD, 10, 64}}));
}

// An output chosen later opens on the worker, after the one before has
// closed there: the window's thread goes on meanwhile, its keys sending
// nothing, and puts the new output in use once woken.
TEST(OutputSelection, AChosenOutputOpensOffTheWindowsThreadAndTheKeysSendNothingMeanwhile)
{
    Selected<SeveralOutputs> s;
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> heldTooLong{false};
    int closedBeforeOpen = -1;
    World().duringOpen = [&] {
        closedBeforeOpen = World().record.closes;
        entered.set_value();
        heldTooLong = released.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    };
    ASSERT_TRUE(s.selection.ChooseOutput("none"));
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(World().openedOn, std::this_thread::get_id());
    EXPECT_EQ(closedBeforeOpen, 1) << "the output before was still open";
    EXPECT_TRUE(s.selection.Switching());
    EXPECT_EQ(s.selection.StatusLine(), "") << "a switch under way is nothing wrong";
    s.engine.port.SendShortMessage(NoteOn + 13, 60, 100);

    release.set_value();
    ASSERT_TRUE(s.window.DeliverNext());
    World().duringOpen = {};
    EXPECT_FALSE(heldTooLong) << "ChooseOutput() waited for the open";
    EXPECT_FALSE(s.selection.Switching());
    EXPECT_TRUE(s.engine.port.IsOpen());
    EXPECT_EQ(World().record.Messages(), (std::vector<Bytes>{{0xCD, 0, 0}, {0xBD, 10, 64}}))
        << "the key sent meanwhile went nowhere, and the new output heard the channel's sound first";
}

TEST(OutputMenu, ListsTheOutputsWithWhyTheOthersCannotOpen)
{
    Selected<SeveralOutputs> s(std::vector<app::Destination>{{"synth:in", ""}});
    s.Choose([&] { return s.selection.ChooseOutput("jack"); });

    World().soundFontMissing = "soundfont gm.sf2 not found";
    const app::OutputMenu menu = app::MenuOf(s.selection);
    EXPECT_EQ(Captions(menu.outputs), (std::vector<std::string>{"&Built-in synthesizer (soundfont gm.sf2 not found)",
                                                                 "&JACK *", "&None"}));
    EXPECT_TRUE(menu.canConnect);
    EXPECT_EQ(Captions(menu.destinations), (std::vector<std::string>{"&No connection *", "synth:in"}));
    EXPECT_TRUE(menu.offersSoundFont);
    EXPECT_FALSE(menu.soundFontEnabled);

    s.Choose(menu.destinations[1].choose);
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

    s.Choose(menu.destinations[2].choose);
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
    app::Worker worker;
    selection.Attach(engine, worker);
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
