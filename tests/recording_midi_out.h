/*
 * Stands in for the system's MIDI output calls so that a test can look at them afterwards. Opens
 * and closes are counted, and each short message is kept as the packed word it arrived in, with
 * its handle at the same index of a second list. Messages() splits the words into status and data
 * bytes only when asked.
 */
#pragma once
// A MIDI output that records what the engine hands to the system calls.
#include <array>
#include <cstdint>
#include <vector>

#include "midi/midi_message.h"
#include "platform/midi_out_api.h"

namespace klavion::test {

using Bytes = std::array<int, 3>;

class RecordingMidiOut final : public platform::MidiOutApi {
public:
    platform::MmResult midiOutOpen(platform::MidiOutHandle* handle, std::uint32_t deviceId, std::uintptr_t callback,
                                   std::uintptr_t instance, std::uint32_t flags) override
    {
        openedDevice = deviceId;
        openArgs = {callback, instance, flags};
        ++opens;
        // A refused open still counts in `opens`, and `*handle` is left unwritten.
        if (failOpen)
            return platform::MmSysErrError;
        *handle = 7;
        return platform::MmSysErrNoError;
    }
    platform::MmResult midiOutShortMsg(platform::MidiOutHandle handle, std::uint32_t message) override
    {
        handles.push_back(handle);
        raw.push_back(message);
        // A late message is recorded and answered with success like the others, so only this
        // counter tells it apart.
        if (closed)
            ++sentAfterClose;
        return platform::MmSysErrNoError;
    }
    platform::MmResult midiOutClose(platform::MidiOutHandle) override
    {
        closed = true;
        ++closes;
        return platform::MmSysErrNoError;
    }

    std::vector<Bytes> Messages() const
    {
        std::vector<Bytes> bytes;
        for (std::uint32_t m : raw)
            bytes.push_back({midi::statusOf(m), midi::data1Of(m), midi::data2Of(m)});
        return bytes;
    }
    // Both lists go together so that their indexes keep matching; the counters and `closed` carry
    // on.
    void Clear() { raw.clear(); handles.clear(); }

    bool failOpen = false;
    std::uint32_t openedDevice = 0;
    std::array<std::uintptr_t, 3> openArgs{};
    int opens = 0;
    int closes = 0;
    bool closed = false;
    int sentAfterClose = 0;
    std::vector<std::uint32_t> raw;
    std::vector<platform::MidiOutHandle> handles;
};

}  // namespace klavion::test
