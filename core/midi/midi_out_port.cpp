#include "core/midi/midi_out_port.h"

#include "core/midi/input_through.h"

namespace klavion::midi {

void MidiOutPort::OpenMidiOut()
{
    if (factory_)
        output_ = factory_();
    InUse();
}

void MidiOutPort::InUse()
{
    if (output_ && renewed_)
        output_->SetRenewed(renewed_);
    if (through_ != nullptr)
        through_->SetOutput(output_.get());
}

void MidiOutPort::SetRenewed(std::function<void()> renewed)
{
    renewed_ = std::move(renewed);
    if (output_)
        output_->SetRenewed(renewed_);
}

void MidiOutPort::DropOutput()
{
    // The input's thread lets go of the output before it closes, and so
    // does the thread that tells of it being opened afresh.
    if (through_ != nullptr)
        through_->SetOutput(nullptr);
    if (output_)
        output_->SetRenewed({});
    output_.reset();
}

void MidiOutPort::SendShortMessage(std::int16_t status, std::int16_t data1, std::int32_t data2)
{
    status_ = status;
    data1_ = data1;
    data2_ = data2;
    // Every caller sends bytes: status 0x80..0xEF, data 0..127.
    if (output_)
        output_->Send(static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                      static_cast<std::uint8_t>(data2));
}

void MidiOutPort::SwitchOutput(OutputFactory factory)
{
    if (closed_)
        return;
    DropOutput();
    factory_ = std::move(factory);
    OpenMidiOut();
}

std::unique_ptr<MidiOutput> MidiOutPort::TakeOutput()
{
    if (through_ != nullptr)
        through_->SetOutput(nullptr);
    // Closed elsewhere, it no longer tells this port's window of anything.
    if (output_)
        output_->SetRenewed({});
    return std::move(output_);
}

void MidiOutPort::PutOutput(std::unique_ptr<MidiOutput> output)
{
    if (closed_)
        return;
    DropOutput();
    output_ = std::move(output);
    InUse();
}

void MidiOutPort::CloseMidiOut()
{
    DropOutput();
    closed_ = true;
}

}  // namespace klavion::midi
