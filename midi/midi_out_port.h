#pragma once
// The program's one MIDI output: three message registers that a caller fills
// right before SendShortMessage, and the port they go out on. All calls come
// from the user-interface thread; results of the platform calls are ignored,
// so a missing device only means silence.
#include <cstdint>

#include "platform/midi_out_api.h"

namespace klavion::midi {

class MidiOutPort {
public:
    explicit MidiOutPort(platform::MidiOutApi& api) : api_(api) {}

    // Opens the MIDI mapper. Called once by the start-up.
    void OpenMidiOut();
    // Sends the registers as one short message; they keep their values.
    void SendShortMessage();
    // Closes the port without releasing anything still sounding. The program
    // ends right after; whatever is still handled on the way out sends nothing.
    void CloseMidiOut();

    std::int16_t MidiStatus = 0;
    std::int16_t MidiData1 = 0;
    std::int32_t MidiData2 = 0;
    platform::MidiOutHandle MidiOutHandle = 0;

private:
    platform::MidiOutApi& api_;
    bool closed_ = false;
};

}  // namespace klavion::midi
