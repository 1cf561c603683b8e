/*
 * Keeps five scroll bars, the MIDI channel state, the label texts and the caption in step. A bar
 * that takes a new value runs its handler, which stores the value and updates a label or sends a
 * message built from the state. The channel handler assigns the other four bars, so their handlers
 * run nested inside it. The channel must therefore be stored and labelled before those
 * assignments, since the nested handlers and the caption read it back.
 */
#include "controls/channel_controls.h"

#include <cstdlib>
#include <utility>

#include "controls/number_text.h"
#include "midi/midi_message.h"

namespace klavion::controls {

namespace {

constexpr int PercussionChannelNumber = 10;  // as the channel label shows it

// The number a label shows, or -1 when its text is not a number.
double LabelNumber(const std::string& text)
{
    char* end = nullptr;
    // strtod skips leading blanks, so " 10" reads as 10.
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? -1.0 : value;
}

}  // namespace

ChannelControls::ChannelControls(midi::MidiOutPort& port, midi::ChannelState& state,
                                 const midi::InstrumentCatalogue& catalogue)
    : port_(port), state_(state), catalogue_(catalogue)
{
    // The bars already hold their initial values, so attaching the handlers sends nothing and
    // leaves the initial labels alone.
    HScrollMIDIChannel.SetChangeHandler([this] { HScrollMIDIChannelChange(); });
    HScrollOctave.SetChangeHandler([this] { HScrollOctaveChange(); });
    HScrollVolume.SetChangeHandler([this] { HScrollVolumeChange(); });
    HScrollPan.SetChangeHandler([this] { HScrollPanChange(); });
    HScrollPatch.SetChangeHandler([this] { HScrollPatchChange(); });
}

ScrollBar& ChannelControls::Bar(Control control)
{
    // Only a non-const object gets here, so dropping the const again is valid.
    return const_cast<ScrollBar&>(std::as_const(*this).Bar(control));
}

const ScrollBar& ChannelControls::Bar(Control control) const
{
    switch (control) {
    case Control::Channel:
        return HScrollMIDIChannel;
    case Control::Octave:
        return HScrollOctave;
    case Control::Velocity:
        return HScrollVolume;
    case Control::Pan:
        return HScrollPan;
    case Control::Instrument:
        break;
    }
    return HScrollPatch;
}

const std::string& ChannelControls::ValueText(Control control) const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    switch (control) {
    case Control::Channel:
        return MidiChannelOutLabel;
    case Control::Octave:
        return LabelOctave;
    case Control::Velocity:
        return VolumeLabel;
    case Control::Instrument:
        return Label2;
    case Control::Pan:
        break;
    }
    return none;
}

void ChannelControls::Show(Control control, const std::string& text)
{
    if (view_)
        view_->ShowValue(control, text);
}

void ChannelControls::SendPan(int channel)
{
    // MIDI keeps the channel index, 0 to 15, in the low four bits of the status byte, so adding it
    // selects the channel.
    port_.MidiStatus = static_cast<std::int16_t>(midi::ControlChange + channel);
    port_.MidiData1 = midi::PanController;
    port_.MidiData2 = state_.Pan(channel);
    port_.SendShortMessage();
}

void ChannelControls::SendProgramChange(int channel)
{
    port_.MidiStatus = static_cast<std::int16_t>(midi::ProgramChange + channel);
    port_.MidiData1 = static_cast<std::int16_t>(state_.Instrument(channel));
    // A program change has one data byte; this clears what an earlier pan message left in the
    // shared register.
    port_.MidiData2 = 0;
    port_.SendShortMessage();
}

void ChannelControls::HScrollPanChange()
{
    const int channel = state_.Channel();
    // Stored first, because SendPan reads the state and not the bar.
    state_.SetPan(channel, HScrollPan.Value());
    SendPan(channel);
}

void ChannelControls::HScrollPatchChange()
{
    const int channel = state_.Channel();
    state_.SetInstrument(channel, HScrollPatch.Value());
    ShowInstrument();  // the caption changes before the program change goes out
    SendProgramChange(channel);
}

void ChannelControls::HScrollOctaveChange()
{
    LabelOctave = NumberText(HScrollOctave.Value());
    Show(Control::Octave, LabelOctave);
    state_.SetTranspose(state_.Channel(), HScrollOctave.Value() * SemitonesPerOctave);
}

void ChannelControls::HScrollVolumeChange()
{
    state_.SetVelocity(HScrollVolume.Value());
    VolumeLabel = NumberText(state_.Velocity());
    Show(Control::Velocity, VolumeLabel);
}

void ChannelControls::HScrollMIDIChannelChange()
{
    state_.SetChannel(HScrollMIDIChannel.Value());
    const int channel = state_.Channel();
    MidiChannelOutLabel = NumberText(channel + 1);
    Show(Control::Channel, MidiChannelOutLabel);

    // Each assignment runs that bar's handler, nested, when it changes the
    // value: the channel's stored values go on the bars first, then velocity,
    // pan and octave are reset, so of the stored values only the instrument
    // survives a change of channel.
    HScrollPatch.Assign(state_.Instrument(channel));
    HScrollVolume.Assign(state_.StoredVelocity(channel));
    HScrollPan.Assign(state_.Pan(channel));
    HScrollOctave.Assign(state_.Transpose(channel) / SemitonesPerOctave);
    HScrollVolume.Assign(DefaultVelocity);
    // With the bar at 64 before the change, a stored pan of 20 sends 20 and then 64; a stored 64
    // sends nothing.
    HScrollPan.Assign(CentrePan);
    HScrollOctave.Assign(DefaultOctave);
    // If the new channel's instrument was already on the bar, its handler did not run and the
    // caption still describes the old channel.
    ShowInstrument();
}

void ChannelControls::SendChannelSound()
{
    SendProgramChange(state_.Channel());
    SendPan(state_.Channel());
}

void ChannelControls::ShowInstrument()
{
    const int program = state_.Instrument(state_.Channel());
    // Tested on the label, which must already show the new channel: index 9 reads " 10" and picks
    // the banner.
    if (LabelNumber(MidiChannelOutLabel) == PercussionChannelNumber)
        caption_ = PercussionBanner;
    else
        caption_ = InstrumentCaptionPrefix + catalogue_.InstrumentName(program);
    Label2 = std::to_string(program + 1);
    if (view_) {
        view_->ShowCaption(caption_);
        view_->ShowValue(Control::Instrument, Label2);
    }
}

}  // namespace klavion::controls
