/*
 * Checks how ALSA sequencer events become three-byte MIDI messages. The first test builds typed
 * events field by field and compares the decoded bytes; the second wraps the byte strings of the
 * shared input table in system exclusive events and expects the table's verdict. In both, the
 * decoder's return value says whether a message came out, and the message is compared only then.
 */
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <string>

#include "ports/alsa/alsa_midi_input.h"
#include "tests/input_events.h"
#include "tests/recording_output.h"

namespace klavion::test {
namespace {

// A sequencer event as the ALSA input reads it, and the bytes it passes on.
struct EventCase {
    const char* name;
    snd_seq_event_type_t type;
    // Program change, channel pressure and pitch bend carry their value in second and leave first
    // at 0.
    int channel, first, second;  // note and velocity, or parameter and value
    bool passed;
    Bytes bytes;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AlsaEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(AlsaEventTest, ChannelEventsBecomeTheirBytesUnchanged)
{
    const EventCase& c = GetParam();
    snd_seq_event_t event{};
    event.type = c.type;
    // The event's data is a union, so the members filled in must be those that belong to the type.
    // Events that are no channel messages take the other branch with zeros, which does not matter
    // as they are to be dropped.
    if (c.type == SND_SEQ_EVENT_NOTEON || c.type == SND_SEQ_EVENT_NOTEOFF || c.type == SND_SEQ_EVENT_KEYPRESS) {
        event.data.note.channel = static_cast<unsigned char>(c.channel);
        event.data.note.note = static_cast<unsigned char>(c.first);
        event.data.note.velocity = static_cast<unsigned char>(c.second);
    } else {
        event.data.control.channel = static_cast<unsigned char>(c.channel);
        event.data.control.param = static_cast<unsigned int>(c.first);
        event.data.control.value = c.second;
    }
    midi::InputMessage message{};
    ports::ChannelMessages decode;
    ASSERT_EQ(decode.Of(event, &message), c.passed);
    if (c.passed) {
        EXPECT_EQ((Bytes{message.status, message.data1, message.data2}), c.bytes);
    }
}

// ALSA gives the bend as -8192 to 8191, while MIDI sends 0 to 16383 in two 7-bit halves, low half
// first. The centre 0 becomes 8192, so 0x00 then 0x40; 8191 becomes 16383, so 0x7F twice. Kinds
// with one data byte leave the second at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlsaEventTest,
    ::testing::Values(EventCase{"note_on", SND_SEQ_EVENT_NOTEON, 3, 60, 100, true, {0x93, 60, 100}},
                      EventCase{"note_off_keeps_its_velocity", SND_SEQ_EVENT_NOTEOFF, 0, 60, 64, true, {0x80, 60, 64}},
                      EventCase{"key_pressure", SND_SEQ_EVENT_KEYPRESS, 15, 1, 2, true, {0xAF, 1, 2}},
                      EventCase{"sustain", SND_SEQ_EVENT_CONTROLLER, 0, 64, 127, true, {0xB0, 64, 127}},
                      EventCase{"program", SND_SEQ_EVENT_PGMCHANGE, 9, 0, 5, true, {0xC9, 5, 0}},
                      EventCase{"channel_pressure", SND_SEQ_EVENT_CHANPRESS, 1, 0, 48, true, {0xD1, 48, 0}},
                      EventCase{"bend_centre", SND_SEQ_EVENT_PITCHBEND, 0, 0, 0, true, {0xE0, 0x00, 0x40}},
                      EventCase{"bend_lowest", SND_SEQ_EVENT_PITCHBEND, 0, 0, -8192, true, {0xE0, 0x00, 0x00}},
                      EventCase{"bend_highest", SND_SEQ_EVENT_PITCHBEND, 2, 0, 8191, true, {0xE2, 0x7F, 0x7F}},
                      EventCase{"system_exclusive", SND_SEQ_EVENT_SYSEX, 0, 0, 0, false, {}},
                      EventCase{"clock", SND_SEQ_EVENT_CLOCK, 0, 0, 0, false, {}},
                      EventCase{"active_sensing", SND_SEQ_EVENT_SENSING, 0, 0, 0, false, {}},
                      EventCase{"a_connection_news", SND_SEQ_EVENT_PORT_SUBSCRIBED, 0, 0, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Any bytes at all reach the input through the decoder: a client may send
// them as a system exclusive event, which the library copies out as they
// are. The input keeps what the rule keeps.
TEST(AlsaEvents, BytesOfAnyEventGoOnOnlyAsAWholeChannelMessage)
{
    for (const InputEvent& c : InputEvents()) {
        SCOPED_TRACE(c.name);
        unsigned char bytes[8] = {};
        // Must stop the test before the copy, which would otherwise run past the buffer. The
        // longest entry now has 6 bytes; a longer one needs a larger array.
        ASSERT_LE(c.bytes.size(), sizeof bytes);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes);
        snd_seq_event_t event{};
        // The event stores the pointer and the length, not the bytes, so the buffer has to live
        // until the decoding is done. As the length travels with the event, entries that are wrong
        // in length alone can be tested here too.
        snd_seq_ev_set_sysex(&event, c.bytes.size(), bytes);
        midi::InputMessage message{};
        // A fresh decoder for each entry, so that a message cut short cannot be completed by the
        // bytes of the next.
        ports::ChannelMessages decode;
        const bool kept = decode.Of(event, &message);
        EXPECT_EQ(kept, c.kept.has_value());
        // A disagreement has been reported above; testing both sides keeps an empty optional from
        // being read. A program change 0xC9 0x05 must come out as 0xC9, 0x05, 0x00.
        if (kept && c.kept) {
            EXPECT_EQ((midi::ChannelMessage{message.status, message.data1, message.data2}), *c.kept);
        }
    }
}

}  // namespace
}  // namespace klavion::test
