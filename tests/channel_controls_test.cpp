/*
 * Checks what moving the control strip's bars sends, shows and stores. A recording output behind
 * the engine's port keeps the messages and a recording view keeps the display calls, so whole
 * sequences are compared. Assigning a value that a bar already has sends nothing, so the expected
 * messages depend on the assignments made before. Messages are raw bytes, with the channel in the
 * low four bits of the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "controls/midi_engine.h"
#include "tests/recording_output.h"

namespace klavion::test {
namespace {

using controls::Control;

// The handlers point back into the engine: a copy would act on the original.
static_assert(!std::is_copy_constructible_v<controls::ChannelControls>);
static_assert(!std::is_copy_constructible_v<controls::MidiEngine>);
static_assert(!std::is_copy_assignable_v<controls::ChannelControls>);

class RecordingView final : public controls::ControlStripView {
public:
    void ShowValue(Control control, const std::string& t) override
    {
        // Indexed by the Control value, so the order must follow the enumerators. Only "number "
        // ends in a space, because the instrument text comes without a leading one: " 14" for a
        // channel, "128" for an instrument.
        static const char* const names[] = {"channel", "octave", "volume", "pan", "number "};
        log.push_back(names[static_cast<int>(control)] + t);
    }
    void ShowCaption(const std::string& t) override { log.push_back("caption " + t); }
    std::vector<std::string> log;
};

// The engine as the window creates it: bars at their first values, nothing
// stored for any channel, the port open.
class ChannelControlsTest : public ::testing::Test {
protected:
    ChannelControlsTest()
    {
        engine.catalogue.Fill();
        engine.port.OpenMidiOut();
        // The first test compares the log from its first entry, so set-up must leave it empty.
        engine.controls.SetView(&view);
    }

    controls::ChannelControls& controls = engine.controls;
    midi::ChannelState& state = engine.state;
    // Declared before engine, which is built from its factory, and so destroyed after it.
    OutputRecord out;
    controls::MidiEngine engine{out.Factory()};
    RecordingView view;
};

const std::string PianoCaption = "Korvath's Klavion Synthesizer ->  Acoustic Grand Piano";

TEST_F(ChannelControlsTest, SelectingChannel13FromTheFirstValuesSendsProgramThenPan)
{
    controls.Assign(Control::Channel, 13);

    // 205 is program change 192 plus channel 13, 189 is control change 176 plus 13, and controller
    // 10 is pan. The unset pan of 0 sends nothing, as the bar is there already; only the reset to
    // 64 does.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{205, 0, 0}, {189, 10, 64}}));
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "channel 14",
                            "caption " + PianoCaption, "number 1",  // instrument 1 -> 0, before its message
                            "volume 0", "octave 0", "volume 100", "octave 2",
                            "caption " + PianoCaption, "number 1",  // the channel change's own display
                        }));
    EXPECT_EQ(controls.ValueText(Control::Channel), " 14");
    EXPECT_EQ(state.Channel(), 13);
    EXPECT_EQ(state.Velocity(), 100);
    EXPECT_EQ(state.StoredVelocity(13), 100);
    EXPECT_EQ(state.Pan(13), 64);
    // Transpose counts semitones: octave 2 is 2 * 12 = 24.
    EXPECT_EQ(state.Transpose(13), 24);

    // What the start-up assigns next finds the bars there already.
    out.Clear();
    controls.Assign(Control::Instrument, 0);
    controls.Assign(Control::Velocity, 100);
    controls.Assign(Control::Pan, 64);
    controls.Assign(Control::Octave, 2);
    EXPECT_TRUE(out.messages.empty());
}

TEST_F(ChannelControlsTest, ChangingChannelRestoresInstrumentAndResetsTheRest)
{
    controls.Assign(Control::Channel, 0);
    controls.Assign(Control::Instrument, 5);
    controls.Assign(Control::Pan, 20);
    controls.Assign(Control::Octave, 3);
    out.Clear();

    controls.Assign(Control::Channel, 1);  // never selected before
    // The bar goes first to the channel's stored pan, 0 while unset, then to the reset value 64,
    // so two pan messages go out.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{193, 0, 0}, {177, 10, 0}, {177, 10, 64}}));
    out.Clear();

    controls.Assign(Control::Channel, 0);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{192, 5, 0}, {176, 10, 20}, {176, 10, 64}}));
    // The restored 20 does not last: the reset overwrites the stored pan.
    EXPECT_EQ(state.Pan(0), 64);
    EXPECT_EQ(state.Transpose(0), 24);
    EXPECT_EQ(controls.Value(Control::Octave), 2);
    EXPECT_EQ(controls.ValueText(Control::Octave), " 2");
    EXPECT_EQ(controls.ValueText(Control::Velocity), " 100");
}

TEST_F(ChannelControlsTest, NoProgramChangeWhenTheStoredInstrumentIsOnTheBarAlready)
{
    controls.Assign(Control::Channel, 13);
    out.Clear();
    controls.Assign(Control::Channel, 4);  // unset instrument reads 0, the bar shows 0
    // 180 is 176 plus 4; a program change would start with 196.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{180, 10, 0}, {180, 10, 64}}));
}

TEST_F(ChannelControlsTest, VolumeAndOctaveSendNothing)
{
    controls.Assign(Control::Channel, 13);
    out.Clear();
    controls.Assign(Control::Velocity, 7);
    controls.Assign(Control::Octave, 4);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(state.Velocity(), 7);
    EXPECT_EQ(state.Transpose(13), 48);
    EXPECT_EQ(controls.ValueText(Control::Velocity), " 7");
}

TEST_F(ChannelControlsTest, PanAndInstrumentSendOnTheCurrentChannel)
{
    controls.Assign(Control::Channel, 13);
    out.Clear();
    controls.Assign(Control::Pan, 127);
    controls.Assign(Control::Instrument, 127);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{189, 10, 127}, {205, 127, 0}}));
    EXPECT_EQ(controls.Caption(), "Korvath's Klavion Synthesizer ->  Gunshot");
    // The number shown is the program plus one.
    EXPECT_EQ(controls.ValueText(Control::Instrument), "128");
}

TEST_F(ChannelControlsTest, MidiChannel10ShowsTheBannerWhateverTheInstrument)
{
    const std::string banner = "Korvah's Klavion with 60 Keys and 5 Octaves";
    // Channels count from 0, so 9 is MIDI channel 10, the percussion channel of General MIDI.
    controls.Assign(Control::Channel, 9);
    EXPECT_EQ(controls.Caption(), banner);
    out.Clear();

    controls.Assign(Control::Instrument, 40);
    // Only the caption is held: the program change still goes out and the number still moves to
    // 41.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{201, 40, 0}}));
    EXPECT_EQ(controls.Caption(), banner);
    EXPECT_EQ(controls.ValueText(Control::Instrument), "41");

    // Nothing is stored for index 10, so the instrument falls back to 0 and its name returns.
    controls.Assign(Control::Channel, 10);
    EXPECT_EQ(controls.Caption(), PianoCaption);
}

TEST(InstrumentCatalogue, HoldsTheProgramsOwnWording)
{
    midi::InstrumentCatalogue catalogue;
    EXPECT_EQ(catalogue.InstrumentName(0), "");
    catalogue.Fill();
    EXPECT_EQ(catalogue.InstrumentName(0), "Acoustic Grand Piano");
    EXPECT_EQ(catalogue.InstrumentName(9), "Glocken-spiel");
    EXPECT_EQ(catalogue.InstrumentName(77), "Shaku");
    EXPECT_EQ(catalogue.InstrumentName(81), "Lead 2 (saw tooth)");
    EXPECT_EQ(catalogue.InstrumentName(127), "Gunshot");
    // One past the last program gives an empty name, as an unfilled catalogue does.
    EXPECT_EQ(catalogue.InstrumentName(128), "");
}

}  // namespace
}  // namespace klavion::test
