/*
 * Checks how a choice of MIDI output or input turns into an open device or a reason printed for
 * the user. Output tests put the choice in a request, directly or through environment variables,
 * then open it and compare the returned pointer and the captured stderr. Input tests ask the
 * platform's table itself and read the reason from an error string. Variables are set before
 * anything opens, and point at servers and files that do not exist, so results do not depend on
 * the machine. A separate test covers the bookkeeping of sounding notes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/midi/midi_message.h"
#include "app/output_selection.h"
#include "ports/platform_ports.h"
#include "tests/fake_window.h"
#include "ports/sounding_notes.h"
#include "tests/scoped_env.h"

namespace klavion::test {
namespace {

using Bytes = std::array<int, 3>;

// Opens what `request` asks among this platform's outputs, as the start-up
// does.
std::unique_ptr<midi::MidiOutput> OpenRequested(const app::OutputRequest& request)
{
    // Settings start empty and end with this call, so no saved choice from another test can affect
    // the result. The factory is run at once; null means the output did not open.
    MemorySettings settings;
    app::OutputSelection selection(settings, ports::PlatformOutputs(), request);
    return selection.Factory()();
}

TEST(SoundingNotes, ReleasesExactlyTheNotesStillOn)
{
    using midi::NoteOn;
    ports::SoundingNotes notes;
    // Note 60 sounds on two channels, so notes must be told apart by channel as well as number.
    // The second 62 has velocity 0, which in MIDI is a release. The note-off for 70 matches
    // nothing played, and the pan change is no note.
    const Bytes played[] = {{NoteOn + 13, 60, 100}, {NoteOn + 13, 62, 100}, {NoteOn, 60, 90}, {NoteOn + 13, 62, 0},
                            {midi::NoteOff + 5, 70, 64}, {midi::ControlChange + 13, midi::PanController, 64}};
    for (const Bytes& m : played)
        notes.Track(static_cast<std::uint8_t>(m[0]), static_cast<std::uint8_t>(m[1]), static_cast<std::uint8_t>(m[2]));
    std::vector<Bytes> sent;
    notes.ReleaseAll([&](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
        sent.push_back({status, data1, data2});
    });
    // Releases go out as note-ons with velocity 0, lowest channel first, although channel 13
    // played first.
    EXPECT_EQ(sent, (std::vector<Bytes>{{NoteOn, 60, 0}, {NoteOn + 13, 60, 0}}));
    EXPECT_FALSE(notes.Any());
}

struct OutputCase {
    const char* name;
    const char* midiOut;
    bool opens;
    const char* firstLine;  // start of what stderr says first, if anything
    int lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutputCase.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputChoiceTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputChoiceTest, OpensOrSaysInOneLineWhyNot)
{
    const OutputCase& c = GetParam();
    ScopedEnv out("KLAVION_MIDI_OUT", c.midiOut);
    ScopedEnv soundFont("KLAVION_SOUNDFONT", "/nonexistent/klavion-test.sf2");
    ScopedEnv jack("JACK_DEFAULT_SERVER", "klavion-test-no-such-server");
    ScopedEnv alsa("ALSA_CONFIG_PATH", "/nonexistent/klavion-test-asound.conf");
    testing::internal::CaptureStderr();
    auto device = OpenRequested(app::WithEnvironment({}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(device != nullptr, c.opens) << err;
    // Counts newlines, so a message must end its line to be counted.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    if (c.firstLine) {
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        EXPECT_EQ(err.rfind(c.firstLine, 0), 0u) << err;
    }
}

// The unknown value gives two lines: the warning, then the missing soundfont of the synth it falls
// back to.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputChoiceTest,
    ::testing::Values(
        OutputCase{"none", "none", true, nullptr, 0},
        OutputCase{"synth_without_soundfont", "synth", false, "klavion: soundfont /nonexistent", 1},
        OutputCase{"default_is_synth", nullptr, false, "klavion: soundfont /nonexistent", 1},
        OutputCase{"jack_without_server", "jack", false, "klavion: no JACK server", 1},
        OutputCase{"alsa_without_sequencer", "alsa", false, "klavion: cannot open the ALSA sequencer", 1},
        OutputCase{"unknown_value", "bogus", false,
                   "klavion: unknown KLAVION_MIDI_OUT \"bogus\" (valid: synth, jack, alsa, none); using synth", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputRequest, TheCommandLineComesBeforeTheEnvironment)
{
    ScopedEnv out("KLAVION_MIDI_OUT", "jack");
    ScopedEnv connect("KLAVION_MIDI_CONNECT", "fluidsynth:midi_00");
    ScopedEnv soundFont("KLAVION_SOUNDFONT", nullptr);
    app::OutputRequest given;
    given.output = {"none", "--output"};
    // The merge goes field by field: output keeps its command-line value, while connect, not given
    // there, comes from the environment along with the variable's name as its source.
    const app::OutputRequest request = app::WithEnvironment(given);
    EXPECT_EQ(request.output.value, "none");
    EXPECT_EQ(request.output.source, "--output");
    EXPECT_EQ(request.connect.value, "fluidsynth:midi_00");
    EXPECT_EQ(request.connect.source, "KLAVION_MIDI_CONNECT");
    EXPECT_EQ(request.soundFont.value, "");
}

TEST(OutputRequest, AMissingSoundFontIsNamedWithWhereItWasChosen)
{
    app::OutputRequest request;
    request.soundFont = {"/nonexistent/chosen.sf2", "--soundfont"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenRequested(request), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "klavion: soundfont /nonexistent/chosen.sf2 (--soundfont) not found; running without sound\n");
}

// The platform's inputs where nothing answers: JACK and ALSA say why they
// cannot open, in the menu beforehand and on opening; none always opens.
TEST(PlatformInputs, WithoutServersTheyCannotOpenAndSayWhy)
{
    ScopedEnv jack("JACK_DEFAULT_SERVER", "klavion-test-no-such-server");
    ScopedEnv alsa("ALSA_CONFIG_PATH", "/nonexistent/klavion-test-asound.conf");
    const app::InputTable& inputs = ports::PlatformInputs();
    EXPECT_EQ(inputs.Names(), "jack, alsa, none");
    midi::InputThrough through;
    struct Expected {
        const char* name;
        const char* beforehand;  // what the menu's tip says
        const char* onOpening;   // how the line on opening starts
    };
    for (const Expected& e : {Expected{"jack", "no JACK server is running", "no JACK server is running"},
                              Expected{"alsa", "the ALSA sequencer cannot be opened", "cannot open the ALSA sequencer"}}) {
        SCOPED_TRACE(e.name);
        // The result of Find is used without a null check, so names in this list must exist in the
        // table.
        const app::InputRow& row = *inputs.Find(e.name);
        EXPECT_EQ(row.whyUnavailable(), e.beforehand);
        std::string error;
        EXPECT_EQ(row.open({{e.name, "--input"}, {}}, through, &error), nullptr);
        EXPECT_EQ(error.rfind(e.onOpening, 0), 0u) << error;
    }
    // A fresh string, so that the check for no message is not affected by the failures above.
    std::string error;
    EXPECT_NE(inputs.FallBack().open({}, through, &error), nullptr);
    EXPECT_EQ(error, "");
    // With nothing there, an input that is not named is none.
    EXPECT_STREQ(inputs.Effective("", *ports::PlatformOutputs().Find("synth")).name, "none");
}

}  // namespace
}  // namespace klavion::test
