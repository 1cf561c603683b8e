#pragma once
// The MIDI engine's state for the whole run: output port and registers,
// channel state, instrument names and the five channel controls. It outlives
// the windows that show it.
#include "core/controls/channel_controls.h"
#include "core/midi/channel_state.h"
#include "core/midi/instrument_catalogue.h"
#include "core/midi/midi_out_port.h"

namespace klavion::controls {

struct MidiEngine {
    explicit MidiEngine(midi::MidiOutPort::OutputFactory output)
        : port(std::move(output)), controls(port, state, catalogue) {}
    // The controls hold references to the members beside them.
    MidiEngine(const MidiEngine&) = delete;
    MidiEngine& operator=(const MidiEngine&) = delete;

    // What the program does before the first key: fills the instrument
    // names, opens the output and puts the bars on the start channel, which
    // sends that channel's program change and pan.
    void Start()
    {
        catalogue.Fill();
        port.OpenMidiOut();
        // The channel bar's change handling sets the other four bars; the
        // assignments after it find them at these values already.
        controls.Assign(Control::Channel, StartChannel);
        controls.Assign(Control::Instrument, StartInstrument);
        controls.Assign(Control::Velocity, DefaultVelocity);
        controls.Assign(Control::Pan, CentrePan);
        controls.Assign(Control::Octave, DefaultOctave);
    }

    // Another output chosen while the program runs: the old one releases
    // what it sounds, the new one hears the current channel's program and
    // pan first.
    void SwitchOutput(midi::MidiOutPort::OutputFactory output)
    {
        port.SwitchOutput(std::move(output));
        controls.SendChannelSound();
    }
    // The same for an output opened elsewhere, once the one before has
    // been taken from the port (MidiOutPort::TakeOutput) and closed.
    void PutOutput(std::unique_ptr<midi::MidiOutput> output)
    {
        port.PutOutput(std::move(output));
        controls.SendChannelSound();
    }

    midi::MidiOutPort port;
    midi::ChannelState state;
    midi::InstrumentCatalogue catalogue;
    ChannelControls controls;
};

}  // namespace klavion::controls
