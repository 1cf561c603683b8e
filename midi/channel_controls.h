#pragma once
// The five bars of the control strip (channel, octave, volume, pan,
// instrument), their change handling and the labels and caption they update.
// Only the pan and instrument bars send MIDI; a change of channel restores the
// channel's instrument and resets volume, pan and octave to 100, 64 and 2.
#include <string>

#include "midi/channel_state.h"
#include "midi/control_strip_view.h"
#include "midi/instrument_catalogue.h"
#include "midi/midi_out_port.h"
#include "midi/scroll_bar.h"

namespace klavion::midi {

inline constexpr const char* InitialCaption = "Korvath's Klavion Synthesizer";
inline constexpr const char* InstrumentCaptionPrefix = "Korvath's Klavion Synthesizer ->  ";
inline constexpr const char* PercussionBanner = "Korvah's Klavion with 60 Keys and 5 Octaves";

class ChannelControls {
public:
    ChannelControls(MidiOutPort& port, ChannelState& state, const InstrumentCatalogue& catalogue);

    // The view gets every later label and caption change; null for none.
    void SetView(ControlStripView* view) { view_ = view; }

    // Writes the selected channel's instrument into the caption (or the
    // banner on MIDI channel 10) and its number, from 1, into Label2.
    void ShowInstrument();

    ScrollBar HScrollMIDIChannel{15, 1, 1};
    ScrollBar HScrollOctave{4, 1, 2};
    ScrollBar HScrollVolume{127, 10, 50};
    ScrollBar HScrollPan{127, 10, 0};
    ScrollBar HScrollPatch{127, 10, 1};

    // Texts as they stand on screen.
    std::string MidiChannelOutLabel = "1";
    std::string LabelOctave = "1";
    std::string VolumeLabel = "100";
    std::string Label2 = "1";
    std::string Caption = InitialCaption;

private:
    void ChannelChanged();
    void OctaveChanged();
    void VolumeChanged();
    void PanChanged();
    void PatchChanged();

    MidiOutPort& port_;
    ChannelState& state_;
    const InstrumentCatalogue& catalogue_;
    ControlStripView* view_ = nullptr;
};

}  // namespace klavion::midi
