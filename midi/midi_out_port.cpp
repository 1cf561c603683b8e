/*
 * Sends the register values to the one output made by the stored factory; without an output,
 * messages are dropped. Once closed, the port refuses any switch.
 */
#include "midi/midi_out_port.h"

namespace klavion::midi {

void MidiOutPort::OpenMidiOut()
{
    if (factory_)
        output_ = factory_();
}

void MidiOutPort::SendShortMessage()
{
    // The registers always hold bytes: status 0x80..0xEF, data 0..127.
    if (output_)
        output_->Send(static_cast<std::uint8_t>(MidiStatus), static_cast<std::uint8_t>(MidiData1),
                      static_cast<std::uint8_t>(MidiData2));
}

void MidiOutPort::SwitchOutput(OutputFactory factory)
{
    if (closed_)
        return;
    // The old output is destroyed before the factory runs, so the two never exist together.
    output_.reset();
    factory_ = std::move(factory);
    OpenMidiOut();
}

void MidiOutPort::CloseMidiOut()
{
    output_.reset();
    closed_ = true;
}

}  // namespace klavion::midi
