#pragma once
// The five controls of the control strip (channel, octave, velocity, pan,
// instrument), their change handling and the labels and caption they update.
// Only pan and instrument send MIDI; a change of channel restores the
// channel's instrument and resets velocity, pan and octave to their defaults.
#include <array>
#include <string>

#include "controls/control.h"
#include "controls/control_strip_view.h"
#include "controls/scroll_bar.h"
#include "midi/channel_state.h"
#include "midi/instrument_catalogue.h"
#include "midi/midi_out_port.h"

namespace klavion::controls {

inline constexpr const char* InitialCaption = "Korvath's Klavion Synthesizer";
inline constexpr const char* InstrumentCaptionPrefix = "Korvath's Klavion Synthesizer ->  ";
inline constexpr const char* PercussionBanner = "Korvah's Klavion with 60 Keys and 5 Octaves";

class ChannelControls {
public:
    ChannelControls(midi::MidiOutPort& port, midi::ChannelState& state, const midi::InstrumentCatalogue& catalogue);
    // The bars' handlers point back here.
    ChannelControls(const ChannelControls&) = delete;
    ChannelControls& operator=(const ChannelControls&) = delete;

    // The view gets every later label and caption change; null for none.
    void SetView(ControlStripView* view) { view_ = view; }

    // The bar model behind `control`, for a widget to show and move.
    ScrollBar& Bar(Control control);
    const ScrollBar& Bar(Control control) const;
    // Assigning a new value runs the control's change handling at once.
    void Assign(Control control, int value) { Bar(control).Assign(value); }
    int Value(Control control) const { return Bar(control).Value(); }

    // The text of the label beside `control`, as it stands on screen; empty
    // for pan, which has no value label.
    const std::string& ValueText(Control control) const;
    const std::string& Caption() const { return caption_; }

    // Writes the selected channel's instrument into the caption (or the
    // banner on MIDI channel 10) and its number, from 1, into its label.
    void ShowInstrument();

    // Sends the selected channel's program change, then its pan: what a
    // newly chosen output needs to sound like the one before.
    void SendChannelSound();

private:
    // Change handlers, one per bar.
    void HScrollMIDIChannelChange();
    void HScrollOctaveChange();
    void HScrollVolumeChange();
    void HScrollPanChange();
    void HScrollPatchChange();

    void Show(Control control, const std::string& text);
    // The channel's stored pan, or program, as a message through the registers.
    void SendPan(int channel);
    void SendProgramChange(int channel);

    midi::MidiOutPort& port_;
    midi::ChannelState& state_;
    const midi::InstrumentCatalogue& catalogue_;
    ControlStripView* view_ = nullptr;

    ScrollBar HScrollMIDIChannel{15, 1, 1};
    ScrollBar HScrollOctave{4, 1, 2};
    ScrollBar HScrollVolume{127, 10, 50};
    ScrollBar HScrollPan{127, 10, 0};
    ScrollBar HScrollPatch{127, 10, 1};

    // Label texts as they stand on screen.
    std::string MidiChannelOutLabel = "1";
    std::string LabelOctave = "1";
    std::string VolumeLabel = "100";
    std::string Label2 = "1";
    std::string caption_ = InitialCaption;
};

}  // namespace klavion::controls
