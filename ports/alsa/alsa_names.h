#pragma once
// The program's ALSA sequencer clients and their ports, as others see them.
// The output (RtMidi's client) and the input (a client of our own) are two
// clients, as RtMidi opens one client for each object, each with its one
// port at number 0. Whoever connects by client name (aconnect, a patchbay,
// another program's --connect) finds the right port by the name alone: the
// library's address parser reads the port as a number, and older versions
// of it take the first client whose name begins with the name asked. So
// each client is named for what it does, and no name begins with another.
#include <alsa/asoundlib.h>

namespace klavion::ports {

struct SequencerPort {
    const char* client;
    const char* port;
};

// Destinations connect to it; RtMidi gives its port a readable port's
// capabilities.
inline constexpr SequencerPort AlsaOutputPort{"klavion-out", "midi_out"};
// Sources connect to it.
inline constexpr SequencerPort AlsaInputPort{"klavion-in", "midi_in"};
// The client that only lists the destinations, for a moment.
inline constexpr const char* AlsaListingClient = "klavion-list";

// What others may do with the input's port: write into it, and connect to
// it to write (a subscription). Nothing is read from it.
inline constexpr unsigned AlsaInputCapabilities = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
// A MIDI port of a program, not of a device.
inline constexpr unsigned AlsaInputType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

}  // namespace klavion::ports
