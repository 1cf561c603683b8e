#include <gtest/gtest.h>

#include "core/midi/midi_message.h"
#include "core/midi/midi_out_port.h"
#include "tests/recording_output.h"

namespace klavion::test {
namespace {

struct PackingCase {
    const char* what;
    int status, data1, data2;
    std::uint32_t wire;  // bytes lowest first: status, data 1, data 2, 0
};

void PrintTo(const PackingCase& c, std::ostream* os) { *os << c.what; }

class PackingTest : public ::testing::TestWithParam<PackingCase> {};

TEST_P(PackingTest, GoesOutAsOneShortMessage)
{
    const PackingCase& c = GetParam();
    EXPECT_EQ(midi::PackShortMessage(c.status, c.data1, c.data2), c.wire);

    OutputRecord out;
    midi::MidiOutPort port(out.Factory());
    port.OpenMidiOut();
    port.SendShortMessage(static_cast<std::int16_t>(c.status), static_cast<std::int16_t>(c.data1), c.data2);
    ASSERT_EQ(out.messages.size(), 1u);
    const Bytes sent = out.messages[0];
    EXPECT_EQ(midi::PackShortMessage(sent[0], sent[1], sent[2]), c.wire) << "the output gets the packed bytes";
    // The registers keep the last message: the note engine reads the note back.
    EXPECT_EQ(port.MidiStatus(), c.status);
    EXPECT_EQ(port.MidiData1(), c.data1);
    EXPECT_EQ(port.MidiData2(), c.data2);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PackingTest,
    ::testing::Values(PackingCase{"note 60 velocity 100 on channel index 13", midi::NoteOn + 13, 60, 100, 0x00643C9Du},
                      PackingCase{"its release", midi::NoteOn + 13, 60, 0, 0x00003C9Du},
                      PackingCase{"program 5 on channel index 0", midi::ProgramChange + 0, 5, 0, 0x000005C0u},
                      PackingCase{"pan 64 on channel index 13", midi::ControlChange + 13, midi::PanController, 64,
                                  0x00400ABDu},
                      PackingCase{"largest bytes", 255, 127, 127, 0x007F7FFFu}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MidiOutPort, OpensItsOutputOnceAtTheOpenAndDropsItAtTheClose)
{
    OutputRecord out;
    midi::MidiOutPort port(out.Factory());
    EXPECT_EQ(out.opens, 0) << "nothing opens before the start-up asks";
    port.OpenMidiOut();
    EXPECT_EQ(out.opens, 1);
    EXPECT_TRUE(port.IsOpen());
    port.CloseMidiOut();
    EXPECT_EQ(out.closes, 1);
    EXPECT_FALSE(port.IsOpen());
}

TEST(MidiOutPort, AFailedOpenIsSilence)
{
    OutputRecord out;
    out.failOpen = true;
    midi::MidiOutPort port(out.Factory());
    port.OpenMidiOut();
    port.SendShortMessage(midi::NoteOn, 60, 100);
    port.CloseMidiOut();
    EXPECT_EQ(out.opens, 1);
    EXPECT_TRUE(out.messages.empty());
}

// The window's answer to an output opened afresh reaches every output the
// port opens, and none it has dropped.
TEST(MidiOutPort, HandsTheRenewedCallToEachOutputItOpens)
{
    OutputRecord out;
    midi::MidiOutPort port(out.Factory());
    int renewals = 0;
    port.SetRenewed([&] { ++renewals; });
    port.OpenMidiOut();
    ASSERT_TRUE(out.renewed);
    out.renewed();
    EXPECT_EQ(renewals, 1);
    out.renewed = {};
    port.SwitchOutput(out.Factory());
    ASSERT_TRUE(out.renewed) << "the new output gets it too";
    port.SetRenewed({});
    EXPECT_FALSE(out.renewed) << "taken back from the open output";
    port.SetRenewed([&] { ++renewals; });
    // An output closed and opened on another thread, as a menu choice is.
    std::unique_ptr<midi::MidiOutput> taken = port.TakeOutput();
    EXPECT_FALSE(out.renewed) << "taken back from an output handed away";
    port.PutOutput(out.Factory()());
    ASSERT_TRUE(out.renewed) << "an output put in use gets it";
    port.CloseMidiOut();
    EXPECT_FALSE(out.renewed) << "taken back from an output before it is dropped";
}

TEST(MidiOutPort, SendsNothingAfterTheClose)
{
    OutputRecord out;
    midi::MidiOutPort port(out.Factory());
    port.OpenMidiOut();
    port.CloseMidiOut();
    port.SwitchOutput(out.Factory());  // a choice that comes too late
    EXPECT_EQ(out.opens, 1);
    port.SendShortMessage(midi::NoteOn, 60, 0);
    EXPECT_TRUE(out.messages.empty());
}

// An output opened elsewhere: the port sends nothing between letting go of
// the one before and taking the new one; one that arrives after the close
// is dropped.
TEST(MidiOutPort, AnOutputOpenedElsewhereIsUsedOnceItIsPutInUntilTheClose)
{
    OutputRecord out;
    midi::MidiOutPort port(out.Factory());
    port.OpenMidiOut();
    std::unique_ptr<midi::MidiOutput> before = port.TakeOutput();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(port.IsOpen());
    port.SendShortMessage(midi::NoteOn, 60, 100);
    before.reset();
    EXPECT_EQ(out.closes, 1);
    EXPECT_TRUE(out.messages.empty());

    port.PutOutput(out.Factory()());
    port.SendShortMessage(midi::NoteOn, 62, 100);
    EXPECT_EQ(out.messages.size(), 1u);
    port.CloseMidiOut();
    port.PutOutput(out.Factory()());  // opened while the program ended
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(out.closes, 3);
}

}  // namespace
}  // namespace klavion::test
