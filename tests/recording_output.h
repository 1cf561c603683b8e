#pragma once
// A MIDI output that records what the engine sends. The record lives in the
// test and outlives the output, which the port drops when it closes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/midi/midi_out_port.h"
#include "core/midi/midi_output.h"

namespace klavion::test {

using Bytes = std::array<int, 3>;  // status, data 1, data 2

struct OutputRecord {
    // What the port's factory hands out: an output that records here, or
    // null when `failOpen` is set.
    midi::MidiOutPort::OutputFactory Factory();

    const std::vector<Bytes>& Messages() const { return messages; }
    void Clear() { messages.clear(); }

    bool failOpen = false;
    int opens = 0;   // factory calls
    int closes = 0;  // outputs dropped
    std::vector<Bytes> messages;
    std::vector<Bytes> passed;  // from the MIDI input's pass-through
    std::function<void()> renewed;  // as the port last handed it to the output
    std::string notice;             // what the output says of itself
};

class RecordingOutput final : public midi::MidiOutput {
public:
    explicit RecordingOutput(OutputRecord& record) : record_(record) {}
    ~RecordingOutput() override { ++record_.closes; }
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        record_.messages.push_back({status, data1, data2});
    }
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        record_.passed.push_back({status, data1, data2});
    }
    std::string Notice() const override { return record_.notice; }
    void SetRenewed(std::function<void()> renewed) override { record_.renewed = std::move(renewed); }

private:
    OutputRecord& record_;
};

inline midi::MidiOutPort::OutputFactory OutputRecord::Factory()
{
    return [this]() -> std::unique_ptr<midi::MidiOutput> {
        ++opens;
        if (failOpen)
            return nullptr;
        return std::make_unique<RecordingOutput>(*this);
    };
}

}  // namespace klavion::test
