#include "midi/midi_out_port.h"

#include "midi/midi_message.h"

namespace klavion::midi {

void MidiOutPort::OpenMidiOut()
{
    api_.midiOutOpen(&MidiOutHandle, platform::MidiMapper, 0, 0, 0);
}

void MidiOutPort::SendShortMessage()
{
    if (closed_)
        return;
    api_.midiOutShortMsg(MidiOutHandle, packShortMessage(MidiStatus, MidiData1, MidiData2));
}

void MidiOutPort::CloseMidiOut()
{
    api_.midiOutClose(MidiOutHandle);
    closed_ = true;
}

}  // namespace klavion::midi
