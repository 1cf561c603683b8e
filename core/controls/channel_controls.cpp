/*
 * Carries changes of the five control bars into the channel state, the labels and the caption. Pan
 * and instrument also go out as MIDI, and the octave is reported to a listener. A channel change
 * assigns the other four bars, whose handlers run nested and work on whichever channel the state
 * has selected. SendChannelSound sends from the state directly, since assigning an unchanged value
 * to a bar would run nothing.
 */
#include "core/controls/channel_controls.h"

#include "core/controls/number_text.h"
#include "core/midi/midi_message.h"

namespace klavion::controls {

ChannelControls::ChannelControls(midi::MidiOutPort& port, midi::ChannelState& state,
                                 const midi::InstrumentCatalogue& catalogue)
    : port_(port), state_(state), catalogue_(catalogue)
{
    Bar(Control::Channel).SetChangeHandler([this] { HScrollMIDIChannelChange(); });
    Bar(Control::Octave).SetChangeHandler([this] { HScrollOctaveChange(); });
    Bar(Control::Velocity).SetChangeHandler([this] { HScrollVolumeChange(); });
    Bar(Control::Pan).SetChangeHandler([this] { HScrollPanChange(); });
    Bar(Control::Instrument).SetChangeHandler([this] { HScrollPatchChange(); });
}

void ChannelControls::Show(Control control, const std::string& text)
{
    // Stored even without a view, so that ValueText stays current.
    labels_.at(Index(control)) = text;
    if (view_)
        view_->ShowValue(control, text);
}

void ChannelControls::SendPan(int channel)
{
    port_.SendShortMessage(static_cast<std::int16_t>(midi::ControlChange + channel), midi::PanController,
                           state_.Pan(channel));
}

void ChannelControls::SendProgramChange(int channel)
{
    port_.SendShortMessage(static_cast<std::int16_t>(midi::ProgramChange + channel),
                           static_cast<std::int16_t>(state_.Instrument(channel)), 0);
}

void ChannelControls::HScrollPanChange()
{
    const int channel = state_.Channel();
    state_.SetPan(channel, Value(Control::Pan));
    SendPan(channel);
}

void ChannelControls::HScrollPatchChange()
{
    const int channel = state_.Channel();
    state_.SetInstrument(channel, Value(Control::Instrument));
    ShowInstrument();  // the caption changes before the program change goes out
    SendProgramChange(channel);
}

void ChannelControls::HScrollOctaveChange()
{
    Show(Control::Octave, NumberText(Value(Control::Octave)));
    const int semitones = Transposition();
    state_.SetTranspose(state_.Channel(), semitones);
    // The listener is optional, and calling an empty std::function throws.
    if (transpositionChanged_)
        transpositionChanged_(semitones);
}

void ChannelControls::HScrollVolumeChange()
{
    state_.SetVelocity(Value(Control::Velocity));
    Show(Control::Velocity, NumberText(state_.Velocity()));
}

void ChannelControls::HScrollMIDIChannelChange()
{
    // Must come first, or the nested handlers would write the new channel's values into the old
    // one.
    state_.SetChannel(Value(Control::Channel));
    const int channel = state_.Channel();
    Show(Control::Channel, NumberText(channel + 1));

    // Each assignment runs that bar's handler, nested, when it changes the
    // value: the channel's stored values go on the bars first, then velocity,
    // pan and octave are reset, so of the stored values only the instrument
    // survives a change of channel.
    Assign(Control::Instrument, state_.Instrument(channel));
    Assign(Control::Velocity, state_.StoredVelocity(channel));
    Assign(Control::Pan, state_.Pan(channel));
    // With the bar at 2 before the change, a stored 36 semitones puts it on 3 and the reset back
    // on 2, so the listener hears 36, then 24. A stored 24 moves nothing and the listener is not
    // called.
    Assign(Control::Octave, state_.Transpose(channel) / SemitonesPerOctave);
    Assign(Control::Velocity, DefaultVelocity);
    Assign(Control::Pan, CentrePan);
    Assign(Control::Octave, DefaultOctave);
    // The instrument handler does not run when both channels share a program, yet the caption may
    // have to switch to or from the percussion banner.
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
    if (midi::IsPercussionChannel(state_.Channel()))
        caption_ = PercussionBanner;
    else
        caption_ = InstrumentCaptionPrefix + catalogue_.InstrumentName(program);
    if (view_)
        view_->ShowCaption(caption_);
    // Programs count from 0 in the state and from 1 on the label, so program 0 shows as "1".
    Show(Control::Instrument, std::to_string(program + 1));
}

}  // namespace klavion::controls
