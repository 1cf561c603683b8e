#pragma once
// The MIDI engine's state for the whole run: output port and registers,
// channel state, instrument names and the five channel controls.
#include "midi/channel_controls.h"
#include "midi/channel_state.h"
#include "midi/instrument_catalogue.h"
#include "midi/midi_out_port.h"

namespace klavion::midi {

struct MidiEngine {
    explicit MidiEngine(platform::MidiOutApi& api) : port(api), controls(port, state, catalogue) {}

    MidiOutPort port;
    ChannelState state;
    InstrumentCatalogue catalogue;
    ChannelControls controls;
};

}  // namespace klavion::midi
