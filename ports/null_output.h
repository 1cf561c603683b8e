#pragma once
#include "core/midi/midi_output.h"

namespace klavion::ports {

// Accepts every message and does nothing: the "none" output, for silent runs.
class NullOutput final : public midi::MidiOutput {
public:
    void Send(std::uint8_t, std::uint8_t, std::uint8_t) override {}
};

}  // namespace klavion::ports
