#include "midi/channel_controls.h"

#include <cstdlib>

#include "midi/midi_message.h"
#include "midi/number_text.h"

namespace klavion::midi {

namespace {

constexpr int DefaultVolume = 100;
constexpr int CentrePan = 64;
constexpr int DefaultOctave = 2;
constexpr int PercussionChannelNumber = 10;  // as the channel label shows it
constexpr int SemitonesPerOctave = 12;

// The number a label shows, or -1 when its text is not a number.
double LabelNumber(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? -1.0 : value;
}

}  // namespace

ChannelControls::ChannelControls(MidiOutPort& port, ChannelState& state, const InstrumentCatalogue& catalogue)
    : port_(port), state_(state), catalogue_(catalogue)
{
    HScrollMIDIChannel.SetChangeHandler([this] { ChannelChanged(); });
    HScrollOctave.SetChangeHandler([this] { OctaveChanged(); });
    HScrollVolume.SetChangeHandler([this] { VolumeChanged(); });
    HScrollPan.SetChangeHandler([this] { PanChanged(); });
    HScrollPatch.SetChangeHandler([this] { PatchChanged(); });
}

void ChannelControls::PanChanged()
{
    const int channel = state_.CurrentChannel;
    state_.ChannelPan[channel] = static_cast<std::int16_t>(HScrollPan.Value());
    port_.MidiStatus = static_cast<std::int16_t>(ControlChange + channel);
    port_.MidiData1 = PanController;
    port_.MidiData2 = state_.ChannelPan[channel];
    port_.SendShortMessage();
}

void ChannelControls::PatchChanged()
{
    const int channel = state_.CurrentChannel;
    state_.ChannelPatch[channel] = static_cast<std::int16_t>(HScrollPatch.Value());
    ShowInstrument();  // the caption changes before the program change goes out
    port_.MidiStatus = static_cast<std::int16_t>(ProgramChange + channel);
    port_.MidiData1 = state_.ChannelPatch[channel];
    port_.MidiData2 = 0;
    port_.SendShortMessage();
}

void ChannelControls::OctaveChanged()
{
    LabelOctave = NumberText(HScrollOctave.Value());
    if (view_)
        view_->ShowOctaveLabel(LabelOctave);
    state_.ChannelTranspose[state_.CurrentChannel] =
        static_cast<std::int16_t>(HScrollOctave.Value() * SemitonesPerOctave);
}

void ChannelControls::VolumeChanged()
{
    state_.CurrentVolume = static_cast<std::int16_t>(HScrollVolume.Value());
    state_.ChannelVolume[state_.CurrentChannel] = state_.CurrentVolume;
    VolumeLabel = NumberText(state_.CurrentVolume);
    if (view_)
        view_->ShowVolumeLabel(VolumeLabel);
}

void ChannelControls::ChannelChanged()
{
    state_.CurrentChannel = static_cast<std::int16_t>(HScrollMIDIChannel.Value());
    const int channel = state_.CurrentChannel;
    MidiChannelOutLabel = NumberText(channel + 1);
    if (view_)
        view_->ShowChannelLabel(MidiChannelOutLabel);

    // Each assignment runs that bar's handler, nested, when it changes the
    // value: the channel's stored values go on the bars first, then volume,
    // pan and octave are reset, so of the stored values only the instrument
    // survives a change of channel.
    HScrollPatch.Assign(state_.ChannelPatch[channel]);
    HScrollVolume.Assign(state_.ChannelVolume[channel]);
    HScrollPan.Assign(state_.ChannelPan[channel]);
    HScrollOctave.Assign(state_.ChannelTranspose[channel] / SemitonesPerOctave);
    HScrollVolume.Assign(DefaultVolume);
    HScrollPan.Assign(CentrePan);
    HScrollOctave.Assign(DefaultOctave);
    ShowInstrument();
}

void ChannelControls::ShowInstrument()
{
    const int program = state_.ChannelPatch[state_.CurrentChannel];
    if (LabelNumber(MidiChannelOutLabel) == PercussionChannelNumber)
        Caption = PercussionBanner;
    else
        Caption = InstrumentCaptionPrefix + catalogue_.InstrumentName(program);
    Label2 = std::to_string(program + 1);
    if (view_) {
        view_->ShowCaption(Caption);
        view_->ShowInstrumentNumber(Label2);
    }
}

}  // namespace klavion::midi
