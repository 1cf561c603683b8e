#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/midi_engine.h"
#include "tests/recording_midi_out.h"

namespace klavion::test {
namespace {

class RecordingView final : public midi::ControlStripView {
public:
    void ShowChannelLabel(const std::string& t) override { log.push_back("channel" + t); }
    void ShowOctaveLabel(const std::string& t) override { log.push_back("octave" + t); }
    void ShowVolumeLabel(const std::string& t) override { log.push_back("volume" + t); }
    void ShowInstrumentNumber(const std::string& t) override { log.push_back("number " + t); }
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
        engine.controls.SetView(&view);
    }

    midi::ChannelControls& controls = engine.controls;
    midi::ChannelState& state = engine.state;
    RecordingMidiOut out;
    midi::MidiEngine engine{out};
    RecordingView view;
};

const std::string PianoCaption = "Korvath's Klavion Synthesizer ->  Acoustic Grand Piano";

TEST_F(ChannelControlsTest, SelectingChannel13FromTheFirstValuesSendsProgramThenPan)
{
    controls.HScrollMIDIChannel.Assign(13);

    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{205, 0, 0}, {189, 10, 64}}));
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "channel 14",
                            "caption " + PianoCaption, "number 1",  // instrument 1 -> 0, before its message
                            "volume 0", "octave 0", "volume 100", "octave 2",
                            "caption " + PianoCaption, "number 1",  // the channel change's own display
                        }));
    EXPECT_EQ(controls.MidiChannelOutLabel, " 14");
    EXPECT_EQ(state.CurrentChannel, 13);
    EXPECT_EQ(state.CurrentVolume, 100);
    EXPECT_EQ(state.ChannelVolume[13], 100);
    EXPECT_EQ(state.ChannelPan[13], 64);
    EXPECT_EQ(state.ChannelTranspose[13], 24);

    // What the start-up assigns next finds the bars there already.
    out.Clear();
    controls.HScrollPatch.Assign(0);
    controls.HScrollVolume.Assign(100);
    controls.HScrollPan.Assign(64);
    controls.HScrollOctave.Assign(2);
    EXPECT_TRUE(out.raw.empty());
}

TEST_F(ChannelControlsTest, ChangingChannelRestoresInstrumentAndResetsTheRest)
{
    controls.HScrollMIDIChannel.Assign(0);
    controls.HScrollPatch.Assign(5);
    controls.HScrollPan.Assign(20);
    controls.HScrollOctave.Assign(3);
    out.Clear();

    controls.HScrollMIDIChannel.Assign(1);  // never selected before
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{193, 0, 0}, {177, 10, 0}, {177, 10, 64}}));
    out.Clear();

    controls.HScrollMIDIChannel.Assign(0);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{192, 5, 0}, {176, 10, 20}, {176, 10, 64}}));
    EXPECT_EQ(state.ChannelPan[0], 64);
    EXPECT_EQ(state.ChannelTranspose[0], 24);
    EXPECT_EQ(controls.HScrollOctave.Value(), 2);
    EXPECT_EQ(controls.LabelOctave, " 2");
    EXPECT_EQ(controls.VolumeLabel, " 100");
}

TEST_F(ChannelControlsTest, NoProgramChangeWhenTheStoredInstrumentIsOnTheBarAlready)
{
    controls.HScrollMIDIChannel.Assign(13);
    out.Clear();
    controls.HScrollMIDIChannel.Assign(4);  // unset instrument reads 0, the bar shows 0
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{180, 10, 0}, {180, 10, 64}}));
}

TEST_F(ChannelControlsTest, VolumeAndOctaveSendNothing)
{
    controls.HScrollMIDIChannel.Assign(13);
    out.Clear();
    controls.HScrollVolume.Assign(7);
    controls.HScrollOctave.Assign(4);
    EXPECT_TRUE(out.raw.empty());
    EXPECT_EQ(state.CurrentVolume, 7);
    EXPECT_EQ(state.ChannelTranspose[13], 48);
    EXPECT_EQ(controls.VolumeLabel, " 7");
}

TEST_F(ChannelControlsTest, PanAndInstrumentSendOnTheCurrentChannel)
{
    controls.HScrollMIDIChannel.Assign(13);
    out.Clear();
    controls.HScrollPan.Assign(127);
    controls.HScrollPatch.Assign(127);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{189, 10, 127}, {205, 127, 0}}));
    EXPECT_EQ(controls.Caption, "Korvath's Klavion Synthesizer ->  Gunshot");
    EXPECT_EQ(controls.Label2, "128");
}

TEST_F(ChannelControlsTest, MidiChannel10ShowsTheBannerWhateverTheInstrument)
{
    const std::string banner = "Korvah's Klavion with 60 Keys and 5 Octaves";
    controls.HScrollMIDIChannel.Assign(9);
    EXPECT_EQ(controls.Caption, banner);
    out.Clear();

    controls.HScrollPatch.Assign(40);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{201, 40, 0}}));
    EXPECT_EQ(controls.Caption, banner);
    EXPECT_EQ(controls.Label2, "41");

    controls.HScrollMIDIChannel.Assign(10);
    EXPECT_EQ(controls.Caption, PianoCaption);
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
    EXPECT_EQ(catalogue.InstrumentName(128), "");
}

}  // namespace
}  // namespace klavion::test
