/*
 * Drives the MIDI output port against a recording output. A test opens the port, fills the status
 * and data registers and sends, then reads from the recorder which packed message and handle
 * arrived. The other tests cover the arguments of the open, a failed open and a send after the
 * close.
 */
#include <gtest/gtest.h>

#include "midi/midi_out_port.h"
#include "tests/recording_midi_out.h"

namespace klavion::test {
namespace {

struct PackingCase {
    const char* what;
    int status, data1, data2;
    // For example 157, 60, 100 are 0x9D, 0x3C, 0x64 and give 0x00643C9D.
    std::uint32_t wire;  // bytes lowest first: status, data 1, data 2, 0
};

void PrintTo(const PackingCase& c, std::ostream* os) { *os << c.what; }

class PackingTest : public ::testing::TestWithParam<PackingCase> {};

TEST_P(PackingTest, RegistersGoOutAsOneShortMessage)
{
    const PackingCase& c = GetParam();
    RecordingMidiOut out;
    midi::MidiOutPort port(out);
    port.OpenMidiOut();
    port.MidiStatus = static_cast<std::int16_t>(c.status);
    port.MidiData1 = static_cast<std::int16_t>(c.data1);
    port.MidiData2 = c.data2;
    port.SendShortMessage();
    ASSERT_EQ(out.raw.size(), 1u);
    EXPECT_EQ(out.raw[0], c.wire);
    // 7 is the handle the port holds after a successful open, as the mapper test below also
    // checks.
    EXPECT_EQ(out.handles[0], 7u);
    // The registers keep their values after a send.
    EXPECT_EQ(port.MidiData1, c.data1);
}

// The cases are named by index because their descriptions contain spaces, which a test name may
// not.
INSTANTIATE_TEST_SUITE_P(
    Messages, PackingTest,
    ::testing::Values(PackingCase{"note 60 velocity 100 on channel index 13", 157, 60, 100, 0x00643C9Du},
                      PackingCase{"its release", 157, 60, 0, 0x00003C9Du},
                      PackingCase{"program 5 on channel index 0", 192, 5, 0, 0x000005C0u},
                      PackingCase{"pan 64 on channel index 13", 189, 10, 64, 0x00400ABDu},
                      PackingCase{"largest bytes", 255, 127, 127, 0x007F7FFFu}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MidiOutPort, OpensTheMapperWithoutCallback)
{
    RecordingMidiOut out;
    midi::MidiOutPort port(out);
    port.OpenMidiOut();
    EXPECT_EQ(out.openedDevice, platform::MidiMapper);
    EXPECT_EQ(out.openArgs, (std::array<std::uintptr_t, 3>{0, 0, 0}));
    EXPECT_EQ(port.MidiOutHandle, 7u);
}

// A failed open raises nothing and does not block the port: the send still reaches the output,
// with handle 0 in place of 7, and the close is still passed on.
TEST(MidiOutPort, FailedOpenIsSilentAndLaterSendsUseHandleZero)
{
    RecordingMidiOut out;
    out.failOpen = true;
    midi::MidiOutPort port(out);
    port.OpenMidiOut();
    port.MidiStatus = 144;
    port.MidiData1 = 60;
    port.MidiData2 = 100;
    port.SendShortMessage();
    port.CloseMidiOut();
    EXPECT_EQ(out.handles, std::vector<platform::MidiOutHandle>{0});
    EXPECT_EQ(out.closes, 1);
}

TEST(MidiOutPort, SendsNothingAfterTheClose)
{
    RecordingMidiOut out;
    midi::MidiOutPort port(out);
    port.OpenMidiOut();
    port.CloseMidiOut();
    port.MidiStatus = 144;
    port.MidiData1 = 60;
    port.MidiData2 = 0;
    port.SendShortMessage();
    // Both checks are needed: the counter shows that no send came after the close, the empty list
    // that none was recorded at all.
    EXPECT_EQ(out.sentAfterClose, 0);
    EXPECT_TRUE(out.raw.empty());
}

}  // namespace
}  // namespace klavion::test
