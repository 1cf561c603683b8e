/*
 * Checks the clean-up of notes left sounding and the choice of a MIDI output by environment
 * variable. The first test feeds packed short messages to a tracker and collects what it sends on
 * release. The parameterised test sets the environment, makes and calls the output factory with
 * stderr captured, then compares the result and the lines printed with the case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "midi/midi_message.h"
#include "platform/midi_mapper_choice.h"
#include "platform/sounding_notes.h"

namespace klavion::test {
namespace {

TEST(SoundingNotes, ReleasesExactlyTheNotesStillOn)
{
    platform::SoundingNotes notes;
    // Note 62 on 0x9D is ended by velocity 0, the note-off for 70 ends a note that never began,
    // and the control change 0xBD is no note. Note 60 is left on two channels, which must be
    // tracked apart.
    for (std::uint32_t message : {midi::packShortMessage(0x9D, 60, 100), midi::packShortMessage(0x9D, 62, 100),
                                  midi::packShortMessage(0x90, 60, 90), midi::packShortMessage(0x9D, 62, 0),
                                  midi::packShortMessage(0x85, 70, 64), midi::packShortMessage(0xBD, 10, 64)})
        notes.Track(message);
    std::vector<std::uint32_t> sent;
    notes.ReleaseAll([&](std::uint32_t m) { sent.push_back(m); });
    // The vector comparison fixes the order too: channel 0 is released before channel 13, although
    // 13 was played first.
    EXPECT_EQ(sent, (std::vector<std::uint32_t>{midi::packShortMessage(0x90, 60, 0),
                                                midi::packShortMessage(0x9D, 60, 0)}));
    EXPECT_FALSE(notes.Any());
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the variable changes, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value means the variable must be absent, which is how the default output is
        // tested.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
};

struct OutputCase {
    const char* name;
    const char* midiOut;
    bool opens;
    const char* firstLine;  // start of what stderr says first, if anything
    int lines;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputChoiceTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputChoiceTest, OpensOrSaysInOneLineWhyNot)
{
    const OutputCase& c = GetParam();
    ScopedEnv out("KLAVION_MIDI_OUT", c.midiOut);
    // The soundfont, JACK server and ALSA configuration point at things that do not exist, so the
    // outcome does not depend on what the machine has installed.
    ScopedEnv soundFont("KLAVION_SOUNDFONT", "/nonexistent/klavion-test.sf2");
    ScopedEnv jack("JACK_DEFAULT_SERVER", "klavion-test-no-such-server");
    ScopedEnv alsa("ALSA_CONFIG_PATH", "/nonexistent/klavion-test-asound.conf");
    testing::internal::CaptureStderr();
    auto device = platform::MidiMapperFactory()();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(device != nullptr, c.opens) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    if (c.firstLine) {
        // rfind with position 0 can match at the very start alone, so this is a prefix test.
        EXPECT_EQ(err.rfind(c.firstLine, 0), 0u) << err;
    }
}

// The unknown value expects two lines: the complaint about the value, then the failure of the
// synth it falls back to.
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

}  // namespace
}  // namespace klavion::test
