#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "app/input_selection.h"
#include "app/output_menu.h"
#include "app/program.h"
#include "tests/app/fake_inputs.h"
#include "tests/fake_outputs.h"
#include "tests/fixtures.h"
#include "tests/menu_captions.h"
#include "tests/scoped_env.h"
#include "tests/window_thread.h"

namespace klavion::test {
namespace {

// Where the input comes from: the command line, then the environment, then
// the remembered choice; a remembered source only with its own input.
struct InputPrecedenceCase {
    const char* name;
    std::optional<std::string> input, from;          // on the command line
    const char* inputVariable;                        // KLAVION_MIDI_IN, null: unset
    const char* fromVariable;                         // KLAVION_MIDI_IN_FROM
    std::string rememberedInput, rememberedFrom;
    std::string expectedInput, expectedFrom, expectedSource;  // the source of the input's value
};

void PrintTo(const InputPrecedenceCase& c, std::ostream* os) { *os << c.name; }

class InputPrecedenceTest : public ::testing::TestWithParam<InputPrecedenceCase> {};

TEST_P(InputPrecedenceTest, CommandLineThenEnvironmentThenRemembered)
{
    const InputPrecedenceCase& c = GetParam();
    ScopedEnv input("KLAVION_MIDI_IN", c.inputVariable);
    ScopedEnv from("KLAVION_MIDI_IN_FROM", c.fromVariable);
    MemorySettings settings;
    settings.At(app::MidiInKey) = c.rememberedInput;
    settings.At(app::MidiInFromKey) = c.rememberedFrom;
    app::InputRequest given;
    if (c.input)
        given.input = {*c.input, "--input"};
    if (c.from)
        given.from = {*c.from, "--input-from"};
    const app::InputRequest request = settings.RememberedInput(app::InputWithEnvironment(given));
    EXPECT_EQ(request.input.value, c.expectedInput);
    EXPECT_EQ(request.from.value, c.expectedFrom);
    EXPECT_EQ(request.input.source, c.expectedSource);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputPrecedenceTest,
    ::testing::Values(
        InputPrecedenceCase{"nothing_anywhere", {}, {}, nullptr, nullptr, "", "", "", "", ""},
        InputPrecedenceCase{"remembered_only", {}, {}, nullptr, nullptr, "jack", "a:out", "jack", "a:out",
                            "remembered MidiIn"},
        InputPrecedenceCase{"variable_wins_over_remembered", {}, {}, "none", nullptr, "jack", "a:out", "none", "",
                            "KLAVION_MIDI_IN"},
        InputPrecedenceCase{"command_line_wins_over_variable", "jack", {}, "none", nullptr, "", "", "jack", "",
                            "--input"},
        InputPrecedenceCase{"same_input_keeps_remembered_source", "jack", {}, nullptr, nullptr, "jack", "a:out",
                            "jack", "a:out", "--input"},
        InputPrecedenceCase{"source_from_variable", {}, {}, nullptr, "b:out", "jack", "a:out", "jack", "b:out",
                            "remembered MidiIn"},
        InputPrecedenceCase{"source_from_command_line", {}, "c:out", nullptr, "b:out", "", "", "", "c:out", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An input that is not named follows the output; with an output that has no
// namesake, the first fallback that can open, else none.
struct FollowCase {
    const char* name;
    const char* output;
    std::vector<std::string> unavailable;
    const char* expected;
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class FollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowTest, AnInputNotNamedFollowsTheOutput)
{
    const FollowCase& c = GetParam();
    SeveralOutputs outputs;
    FakeInputs inputs;
    for (const std::string& name : c.unavailable)
        InputWorld().unavailable[name] = "not here";
    EXPECT_STREQ(inputs.Effective("", *outputs.Find(c.output)).name, c.expected);
    EXPECT_STREQ(inputs.Effective("bogus", *outputs.Find(c.output)).name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FollowTest,
    ::testing::Values(FollowCase{"jack_output", "jack", {}, "jack"},
                      FollowCase{"jack_output_even_without_server", "jack", {"jack"}, "jack"},
                      FollowCase{"synth_prefers_alsa", "synth", {}, "alsa"},
                      FollowCase{"synth_without_sequencer_takes_jack", "synth", {"alsa"}, "jack"},
                      FollowCase{"synth_with_neither_has_none", "synth", {"alsa", "jack"}, "none"},
                      FollowCase{"none_output_likewise", "none", {"alsa"}, "jack"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program put together over fake tables, with its input opened as the
// front-end opens it, and what the worker opened delivered on the test's
// thread, as the window's.
struct Running {
    explicit Running(const app::InputRequest& given = {}, const std::string& refuse = "", bool outputOpens = true)
        : program(store, outputs, {{"jack", "--output"}, {}, {}}, inputs, given)
    {
        InputWorld().refuse = refuse;
        World().record.failOpen = !outputOpens;
        testing::internal::CaptureStderr();
        program.engine().Start();
        program.OpenInput();
        Settle();
        stderrText = testing::internal::GetCapturedStderr();
    }

    // Until no switch or open is under way: each one's result is delivered.
    void Settle()
    {
        while (program.selection().Switching() || program.inputs().Opening())
            ASSERT_TRUE(window.DeliverNext()) << "an open under way never finished";
    }
    // Chooses `entry` of the menu and waits for what it opens.
    void Choose(const app::MenuEntry& entry)
    {
        ASSERT_TRUE(entry.choose());
        Settle();
    }

    SeveralOutputs outputs;
    FakeInputs inputs;
    MemoryStore store;
    app::Program program;
    WindowThread window{program.worker()};
    std::string stderrText;
};

TEST(InputSelection, TheMenuListsTheInputsAndSourcesAndAChoiceAppliesAndIsRemembered)
{
    Running r;
    InputWorld().unavailable["alsa"] = "the ALSA sequencer cannot be opened";
    InputWorld().sources = {{"keys:out", ""}, {"seq & co:out", ""}};
    EXPECT_EQ(InputWorld().opened, (std::vector<std::string>{"jack:"}));
    EXPECT_EQ(InputWorld().open, 1);

    app::OutputMenu menu = r.program.Menu();
    EXPECT_EQ(Captions(menu.inputs),
              (std::vector<std::string>{"&JACK *", "&ALSA (the ALSA sequencer cannot be opened)", "&None"}));
    EXPECT_TRUE(menu.canConnectFrom);
    EXPECT_EQ(Captions(menu.sources), (std::vector<std::string>{"&No connection *", "keys:out", "seq && co:out"}));

    r.Choose(menu.sources[1]);
    EXPECT_EQ(InputWorld().opened.back(), "jack:keys:out");
    EXPECT_EQ(InputWorld().open, 1) << "the input before has closed";
    EXPECT_EQ(r.store.At(app::MidiInKey), "jack");
    EXPECT_EQ(r.store.At(app::MidiInFromKey), "keys:out");

    menu = r.program.Menu();
    r.Choose(menu.inputs[2]);
    EXPECT_STREQ(r.program.inputs().CurrentInput().name, "none");
    EXPECT_EQ(r.store.At(app::MidiInKey), "none");
    EXPECT_EQ(r.store.At(app::MidiInFromKey), "") << "another input forgets the source";
    EXPECT_EQ(InputWorld().open, 0);
    menu = r.program.Menu();
    EXPECT_FALSE(menu.canConnectFrom);
}

// Asking whether a system is there may start a process or reach for a
// server: the menu asks each system once, and not at all when it is in use.
TEST(OutputMenu, AsksEachSystemOnceAndASystemInUseNotAtAll)
{
    Running r(app::InputRequest{{"alsa", "--input"}, {}});
    r.Choose(r.program.Menu().outputs[0]);  // the synthesizer: JACK is in use by neither
    World().jackMissing = "no JACK server is running";
    InputWorld().asked.clear();
    World().jackAsked = 0;
    app::OutputMenu menu = r.program.Menu();
    EXPECT_EQ(World().jackAsked + InputWorld().asked["jack"], 1) << "JACK asked twice, or not at all";
    EXPECT_EQ(Captions(menu.outputs)[1], "&JACK (no JACK server is running)");
    EXPECT_EQ(Captions(menu.inputs)[0], "&JACK (no JACK server is running)");
    EXPECT_EQ(InputWorld().asked["alsa"], 0) << "the ALSA input in use was asked";

    // The JACK input in use answers for the JACK output.
    r.Choose(menu.inputs[0]);
    World().jackAsked = 0;
    menu = r.program.Menu();
    EXPECT_EQ(World().jackAsked, 0);
    EXPECT_EQ(Captions(menu.outputs)[1], "&JACK");
}

// What the menu lists is asked of the systems on the worker's thread; the
// window shows the menu once woken. Asked for twice meanwhile, it shows once.
TEST(OutputMenu, IsGatheredOnTheWorkersThreadAndShownOnceWhenTheWindowIsWoken)
{
    Running r;
    InputWorld().sources = {{"keys:out", ""}};
    std::vector<std::string> shown;
    r.program.RequestMenu([&](const app::OutputMenu&) { shown.push_back("first"); });
    r.program.RequestMenu([&](const app::OutputMenu& menu) {
        shown.push_back("second");
        EXPECT_EQ(Captions(menu.sources), (std::vector<std::string>{"&No connection *", "keys:out"}));
        EXPECT_TRUE(menu.offersInputs);
    });
    EXPECT_TRUE(shown.empty()) << "shown before the window was woken";
    ASSERT_TRUE(r.window.DeliverNext());
    EXPECT_EQ(shown, (std::vector<std::string>{"second"}));
    EXPECT_NE(InputWorld().sourcesListedOn, std::this_thread::get_id());
}

TEST(InputSelection, AnInputNobodyNamedFollowsAnotherOutputChosenInTheMenuANamedOneStays)
{
    Running r;
    ASSERT_EQ(InputWorld().opened, (std::vector<std::string>{"jack:"}));
    const auto chooseOutput = [&r](std::size_t row) { r.Choose(r.program.Menu().outputs[row]); };

    chooseOutput(0);  // the synthesizer, with the sequencer there
    EXPECT_EQ(InputWorld().opened, (std::vector<std::string>{"jack:", "alsa:"}));
    EXPECT_EQ(InputWorld().open, 1);
    chooseOutput(2);  // none: it stands for the same input, which stays open
    EXPECT_EQ(InputWorld().opened.size(), 2u);

    r.Choose(r.program.Menu().inputs[0]);  // JACK, named now
    chooseOutput(0);
    EXPECT_EQ(InputWorld().opened, (std::vector<std::string>{"jack:", "alsa:", "jack:"}));
    EXPECT_EQ(r.store.At(app::MidiInKey), "jack");
}

// An open held up (a JACK server slow to answer) holds up only the worker:
// the window's thread goes on, says nothing wrong meanwhile, and takes the
// input once the worker wakes it.
// Only the first open is held; every open notes how many inputs were open
// as it began.
struct HeldOpen {
    HeldOpen()
    {
        InputWorld().duringOpen = [this] {
            mostOpenBefore = std::max(mostOpenBefore.load(), InputWorld().open);
            if (first.exchange(false)) {
                entered.set_value();
                if (released.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                    heldTooLong = true;
                left = true;
            }
        };
    }
    ~HeldOpen() { InputWorld().duringOpen = {}; }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    std::atomic<bool> first{true};
    std::atomic<int> mostOpenBefore{0};
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> heldTooLong{false};
    std::atomic<bool> left{false};
};

// The program over fake tables, started as the front-end starts it, with
// the test's thread for the window's.
struct Program {
    // Returns once the input's open has begun and is held by `held`.
    void StartHeld(HeldOpen& held)
    {
        program.engine().Start();
        program.OpenInput();
        ASSERT_EQ(held.entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }

    SeveralOutputs outputs;
    FakeInputs inputs;
    MemoryStore store;
    app::Program program{store, outputs, {{"jack", "--output"}, {}, {}}, inputs, {}};
    std::unique_ptr<WindowThread> window = std::make_unique<WindowThread>(program.worker());
};

TEST(InputSelection, TheInputOpensOnTheWorkersThreadAndTheWindowTakesItWhenWoken)
{
    Program p;
    HeldOpen held;
    ASSERT_NO_FATAL_FAILURE(p.StartHeld(held));
    WindowThread& window = *p.window;
    EXPECT_FALSE(held.left) << "OpenInput() waited for the open";
    EXPECT_NE(InputWorld().openedOn, std::this_thread::get_id());
    EXPECT_TRUE(p.program.inputs().Opening());
    EXPECT_EQ(p.program.StatusLine(), "") << "an input under way is nothing wrong";
    EXPECT_EQ(window.Wakes(), 0);

    held.release.set_value();
    ASSERT_TRUE(window.DeliverNext());
    EXPECT_FALSE(held.heldTooLong);
    EXPECT_NE(window.WokenOn(), std::this_thread::get_id());
    EXPECT_FALSE(p.program.inputs().Opening());
    EXPECT_EQ(InputWorld().open, 1);
    EXPECT_STREQ(p.program.inputs().CurrentInput().name, "jack");
}

// Choices made while an open is under way apply once it is done, the last
// one as asked, and never leave two inputs open.
TEST(InputSelection, AChoiceMadeWhileOpeningOpensOnceThatOpenIsDone)
{
    Program p;
    HeldOpen held;
    ASSERT_NO_FATAL_FAILURE(p.StartHeld(held));
    app::InputSelection& inputs = p.program.inputs();
    ASSERT_TRUE(inputs.ChooseInput("alsa"));
    ASSERT_TRUE(inputs.ChooseSource("keys:out"));
    EXPECT_EQ(InputWorld().opened, (std::vector<std::string>{"jack:"})) << "one open at a time";

    held.release.set_value();
    while (inputs.Opening())
        ASSERT_TRUE(p.window->DeliverNext());
    EXPECT_EQ(InputWorld().opened, (std::vector<std::string>{"jack:", "alsa:keys:out"}));
    EXPECT_EQ(InputWorld().open, 1);
    EXPECT_EQ(held.mostOpenBefore, 0) << "an input opened while another was still open";
    EXPECT_STREQ(inputs.CurrentInput().name, "alsa");
    EXPECT_EQ(p.store.At(app::MidiInFromKey), "keys:out");
}

// The window closes while the input's server keeps the open waiting: the
// program ends once the open gives up or answers, closing what it opened,
// and nothing reaches the window that has gone.
TEST(InputSelection, EndingTheProgramDuringAnOpenWaitsForItAndClosesWhatOpened)
{
    auto p = std::make_unique<Program>();
    HeldOpen held;
    ASSERT_NO_FATAL_FAILURE(p->StartHeld(held));
    p->window.reset();  // the window goes first, as in main()

    std::thread ender([&p] { p.reset(); });
    // Either way round the end must be safe; most often it has begun by now
    // and waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    held.release.set_value();
    ender.join();
    EXPECT_TRUE(held.left);
    EXPECT_FALSE(held.heldTooLong);
    EXPECT_EQ(InputWorld().open, 0) << "the input opened at the end was left open";
}

// An input that cannot open: said in one line when somebody named it (a
// remembered source counts: Windows remembers a device and no input), and
// always in the menu. An input nobody named that follows an output whose
// system is not there is not tried at all (nor holds the window back
// meanwhile); a named one is.
struct RefusalCase {
    const char* name;
    app::InputRequest given;
    const char* refuse;  // why the fake input refuses to open, or ""
    bool outputOpens;
    std::vector<std::string> opened;
    std::string stderrText, inputStatus, menuStatus;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class InputRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(InputRefusalTest, SaysWhyInOneLineWhenNamedAndAlwaysInTheMenu)
{
    const RefusalCase& c = GetParam();
    Running r(c.given, c.refuse, c.outputOpens);
    EXPECT_EQ(InputWorld().opened, c.opened);
    EXPECT_STREQ(r.program.inputs().CurrentInput().name, "jack");
    EXPECT_EQ(r.stderrText, c.stderrText);
    EXPECT_EQ(r.program.inputs().StatusLine(), c.inputStatus);
    EXPECT_EQ(r.program.Menu().statusLine, c.menuStatus);
}

constexpr const char* NoJack = "no JACK server is running for MIDI input";

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRefusalTest,
    ::testing::Values(
        RefusalCase{"named", {{"jack", "--input"}, {}}, NoJack, true, {"jack:"},
                    "klavion: no JACK server is running for MIDI input; running without MIDI input\n",
                    "No MIDI input: no JACK server is running for MIDI input",
                    "No MIDI input: no JACK server is running for MIDI input"},
        RefusalCase{"nobody_named_fails_quietly", {}, NoJack, true, {"jack:"}, "",
                    "No MIDI input: no JACK server is running for MIDI input",
                    "No MIDI input: no JACK server is running for MIDI input"},
        RefusalCase{"named_source", {{}, {"keys:out", "remembered MidiInFrom"}}, "the device is in use", true,
                    {"jack:keys:out"}, "klavion: the device is in use; running without MIDI input\n",
                    "No MIDI input: the device is in use", "No MIDI input: the device is in use"},
        RefusalCase{"following_an_output_that_could_not_open", {}, "", false, {},
                    "klavion: the fake refuses; running without sound\n", "No MIDI input: the fake refuses",
                    "No sound: the fake refuses"},
        RefusalCase{"named_beside_an_output_that_could_not_open", {{"jack", "--input"}, {}}, "", false, {"jack:"},
                    "klavion: the fake refuses; running without sound\n", "", "No sound: the fake refuses"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputSelection, AnUnknownRememberedInputIsSaidAndTheOutputFollowed)
{
    Running r(app::InputRequest{{"bogus", "remembered MidiIn"}, {}});
    EXPECT_EQ(r.stderrText, "klavion: unknown remembered MidiIn \"bogus\" (valid: jack, alsa, none); using jack\n");
    EXPECT_STREQ(r.program.inputs().CurrentInput().name, "jack");
}

// A platform whose one input connects from its devices (Windows') keeps
// only the source: there is no input to name.
constexpr app::InputRow DeviceRow[] = {{fake::Jack, "&MIDI input", "&None", fake::OpenInput<fake::Jack>,
                                        fake::WhyInputUnavailable<fake::Jack>, fake::Sources}};

class DeviceInputs final : public app::InputTable {
public:
    std::span<const app::InputRow> Rows() const override { return DeviceRow; }
    std::span<const char* const> Fallbacks() const override { return {}; }
};

TEST(InputSelection, ASingleInputRemembersOnlyItsSource)
{
    MemorySettings settings;
    EXPECT_TRUE(settings.RememberInput(DeviceInputs(), {{"jack", "the window's choice"}, {"Keys", ""}}));
    EXPECT_EQ(settings.saves, (std::vector<std::string>{app::MidiInFromKey}));
    EXPECT_EQ(settings.At(app::MidiInFromKey), "Keys");
}

}  // namespace
}  // namespace klavion::test
