/*
 * Follows the control strip's bars through the engine: Assign updates the channel state, sends to
 * the open port and reports to the view, and the tests read all three sides. A channel change
 * first moves the bars to what the channel has stored, then puts velocity, pan and octave at 100,
 * 64 and 2. Each pan move in between is sent, which is why two pan messages can follow one change.
 * Several tests clear the record after their set-up, so that only the step under test remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "tests/fixtures.h"

namespace klavion::test {
namespace {

// The handlers point back into the engine: a copy would act on the original.
static_assert(!std::is_copy_constructible_v<controls::ChannelControls>);
static_assert(!std::is_copy_constructible_v<controls::MidiEngine>);
static_assert(!std::is_copy_assignable_v<controls::ChannelControls>);

// Keeps values and captions in one list, so their order relative to each other can be checked.
class RecordingView final : public controls::ControlStripView {
public:
    void ShowValue(Control control, const std::string& t) override
    {
        // The enumerator's value picks the name, so the two orders must agree. Channel 13 logs as
        // "channel" + " 14", instrument 0 as "number " + "1".
        static const char* const names[] = {"channel", "octave", "velocity", "pan", "number "};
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
        // Captions need the instrument names, which are empty until this has run.
        engine.catalogue.Fill();
        engine.port.OpenMidiOut();
        engine.controls.SetView(&view);
    }

    controls::ChannelControls& controls = engine.controls;
    midi::ChannelState& state = engine.state;
    OutputRecord out;
    OutputRecord next;  // an output switched to; it outlives the engine, which closes it last
    controls::MidiEngine engine{out.Factory()};
    RecordingView view;
};

const std::string PianoCaption = "Korvath's Klavion Synthesizer ->  Acoustic Grand Piano";

TEST_F(ChannelControlsTest, SelectingChannel13FromTheFirstValuesSendsProgramThenPan)
{
    controls.Assign(Control::Channel, 13);

    // The channel is added to the status byte. A program change has one data byte, so its third
    // place is 0.
    EXPECT_EQ(out.Messages(),
              (std::vector<Bytes>{{ProgramChange + 13, 0, 0}, {ControlChange + 13, PanController, 64}}));
    // The zeros are the unset stored values, 100 and 2 the reset. Pan moves too, but nothing is
    // logged for it.
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "channel 14",
                            "caption " + PianoCaption, "number 1",  // instrument 1 -> 0, before its message
                            "velocity 0", "octave 0", "velocity 100", "octave 2",
                            "caption " + PianoCaption, "number 1",  // the channel change's own display
                        }));
    EXPECT_EQ(controls.ValueText(Control::Channel), " 14");
    EXPECT_EQ(state.Channel(), 13);
    EXPECT_EQ(state.Velocity(), 100);
    // The reset is stored for the channel as well as being current.
    EXPECT_EQ(state.StoredVelocity(13), 100);
    EXPECT_EQ(state.Pan(13), 64);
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
    // Pan leaves 20 for the stored 0, then the reset to 64. Velocity and octave are reset too, but
    // send nothing.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ProgramChange + 1, 0, 0}, {ControlChange + 1, PanController, 0},
                                                  {ControlChange + 1, PanController, 64}}));
    out.Clear();

    controls.Assign(Control::Channel, 0);
    // Program 5 was kept for channel 0 and stays; pan 20 comes back only until the reset.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ProgramChange, 5, 0}, {ControlChange, PanController, 20},
                                                  {ControlChange, PanController, 64}}));
    EXPECT_EQ(state.Pan(0), 64);
    // Octave 3 stood for 36 semitones; the reset brings back 2 * 12.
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
    // Channel 13 left the pan bar at 64, so restoring 0 is a change and is sent.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ControlChange + 4, PanController, 0},
                                                  {ControlChange + 4, PanController, 64}}));
}

TEST_F(ChannelControlsTest, VelocityAndOctaveSendNothing)
{
    controls.Assign(Control::Channel, 13);
    out.Clear();
    controls.Assign(Control::Velocity, 7);
    controls.Assign(Control::Octave, 4);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(state.Velocity(), 7);
    // Four octaves of twelve semitones.
    EXPECT_EQ(state.Transpose(13), 48);
    EXPECT_EQ(controls.ValueText(Control::Velocity), " 7");
}

TEST_F(ChannelControlsTest, PanAndInstrumentSendOnTheCurrentChannel)
{
    controls.Assign(Control::Channel, 13);
    out.Clear();
    controls.Assign(Control::Pan, 127);
    controls.Assign(Control::Instrument, 127);
    EXPECT_EQ(out.Messages(),
              (std::vector<Bytes>{{ControlChange + 13, PanController, 127}, {ProgramChange + 13, 127, 0}}));
    EXPECT_EQ(controls.Caption(), "Korvath's Klavion Synthesizer ->  Gunshot");
    // Programs are sent from 0 but shown from 1.
    EXPECT_EQ(controls.ValueText(Control::Instrument), "128");
}

TEST_F(ChannelControlsTest, MidiChannel10ShowsTheBannerWhateverTheInstrument)
{
    const std::string banner = "Korvah's Klavion with 60 Keys and 5 Octaves";
    // Index 9 is MIDI channel 10, which General MIDI gives to percussion.
    controls.Assign(Control::Channel, 9);
    EXPECT_EQ(controls.Caption(), banner);
    out.Clear();

    // The program is still sent and numbered; the caption alone ignores it.
    controls.Assign(Control::Instrument, 40);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ProgramChange + 9, 40, 0}}));
    EXPECT_EQ(controls.Caption(), banner);
    EXPECT_EQ(controls.ValueText(Control::Instrument), "41");

    // An unset channel puts the instrument back to 0, hence the piano.
    controls.Assign(Control::Channel, 10);
    EXPECT_EQ(controls.Caption(), PianoCaption);
}

TEST_F(ChannelControlsTest, ANewOutputHearsTheChannelsProgramAndPanFirst)
{
    controls.Assign(Control::Channel, 13);
    // 40 and 20 differ from the reset values, so the new output passes only if it gets what the
    // channel holds.
    controls.Assign(Control::Instrument, 40);
    controls.Assign(Control::Pan, 20);
    out.Clear();
    engine.SwitchOutput(next.Factory());
    EXPECT_EQ(out.closes, 1) << "the old output is closed, releasing what it sounds";
    // The record was cleared just before, so this shows that the switch sends the old output
    // nothing.
    EXPECT_TRUE(out.messages.empty());
    // Program first, then pan, for the current channel. Velocity and octave are absent because
    // they are kept in the state and not sent.
    EXPECT_EQ(next.Messages(),
              (std::vector<Bytes>{{ProgramChange + 13, 40, 0}, {ControlChange + 13, PanController, 20}}));
}

TEST(InstrumentCatalogue, HoldsTheProgramsOwnWording)
{
    midi::InstrumentCatalogue catalogue;
    // Before Fill a name is empty rather than an error.
    EXPECT_EQ(catalogue.InstrumentName(0), "");
    catalogue.Fill();
    EXPECT_EQ(catalogue.InstrumentName(0), "Acoustic Grand Piano");
    // Names are compared letter for letter, so the usual General MIDI spellings, Glockenspiel and
    // Shakuhachi, would fail here.
    EXPECT_EQ(catalogue.InstrumentName(9), "Glocken-spiel");
    EXPECT_EQ(catalogue.InstrumentName(77), "Shaku");
    EXPECT_EQ(catalogue.InstrumentName(81), "Lead 2 (saw tooth)");
    EXPECT_EQ(catalogue.InstrumentName(127), "Gunshot");
}

}  // namespace
}  // namespace klavion::test
