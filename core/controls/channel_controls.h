#pragma once
// The five controls of the control strip (channel, octave, velocity, pan,
// instrument), their change handling and the labels and caption they update.
// Only pan and instrument send MIDI; a change of channel restores the
// channel's instrument and resets velocity, pan and octave to their defaults.
#include <array>
#include <functional>
#include <string>

#include "core/controls/control.h"
#include "core/controls/control_strip_view.h"
#include "core/controls/scroll_bar.h"
#include "core/midi/channel_state.h"
#include "core/midi/instrument_catalogue.h"
#include "core/midi/midi_out_port.h"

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
    // Told the keyboard's transposition, in semitones, whenever the octave
    // bar changes it.
    void SetTranspositionChanged(std::function<void(int semitones)> changed)
    {
        transpositionChanged_ = std::move(changed);
    }

    // The bar model behind `control`, for a widget to show and move.
    ScrollBar& Bar(Control control) { return bars_.at(Index(control)); }
    const ScrollBar& Bar(Control control) const { return bars_.at(Index(control)); }
    // Assigning a new value runs the control's change handling at once.
    void Assign(Control control, int value) { Bar(control).Assign(value); }
    int Value(Control control) const { return Bar(control).Value(); }
    // The keyboard's transposition in semitones, as the octave bar sets it.
    int Transposition() const { return Value(Control::Octave) * SemitonesPerOctave; }

    // The text of the label beside `control`, as it stands on screen; empty
    // for pan, which has no value label.
    const std::string& ValueText(Control control) const { return labels_.at(Index(control)); }
    const std::string& Caption() const { return caption_; }

    // Writes the selected channel's instrument into the caption (or the
    // banner on the percussion channel) and its number, from 1, into its
    // label.
    void ShowInstrument();

    // Sends the selected channel's program change, then its pan: what a
    // newly chosen output needs to sound like the one before.
    void SendChannelSound();

private:
    static constexpr std::size_t Index(Control control) { return static_cast<std::size_t>(control); }

    // Change handlers, one per bar.
    void HScrollMIDIChannelChange();
    void HScrollOctaveChange();
    void HScrollVolumeChange();
    void HScrollPanChange();
    void HScrollPatchChange();

    void Show(Control control, const std::string& text);
    // The channel's stored pan, or program, as a message on the port.
    void SendPan(int channel);
    void SendProgramChange(int channel);

    midi::MidiOutPort& port_;
    midi::ChannelState& state_;
    const midi::InstrumentCatalogue& catalogue_;
    ControlStripView* view_ = nullptr;
    std::function<void(int)> transpositionChanged_;

    // By Control: maximum, large step and the value each bar is created with.
    std::array<ScrollBar, ControlCount> bars_{{{15, 1, 1}, {4, 1, 2}, {127, 10, 50}, {127, 10, 0}, {127, 10, 1}}};
    // By Control, the label texts as they stand on screen; pan has no label.
    std::array<std::string, ControlCount> labels_{"1", "1", "100", "", "1"};
    std::string caption_ = InitialCaption;
};

}  // namespace klavion::controls
