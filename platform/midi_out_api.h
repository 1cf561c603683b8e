#pragma once
// The three MIDI output calls of the system's multimedia layer, as the MIDI
// engine uses them. Every call answers with a result code that the engine
// is free to ignore; a failed open leaves the handle untouched.
#include <cstdint>

namespace klavion::platform {

using MidiOutHandle = std::uint32_t;
using MmResult = std::uint32_t;

constexpr MmResult MmSysErrNoError = 0;
constexpr MmResult MmSysErrError = 1;
constexpr MmResult MmSysErrBadDeviceId = 2;
constexpr MmResult MmSysErrInvalidHandle = 5;

// Device identifier of the MIDI mapper, the user's default output.
constexpr std::uint32_t MidiMapper = 0xFFFFFFFFu;

class MidiOutApi {
public:
    virtual ~MidiOutApi() = default;

    // Opens `deviceId` and writes the new handle to *handle on success.
    // Only callback 0 with flags 0 is supported: nothing is ever called back.
    virtual MmResult midiOutOpen(MidiOutHandle* handle, std::uint32_t deviceId,
                                 std::uintptr_t callback, std::uintptr_t instance,
                                 std::uint32_t flags) = 0;
    // `message` holds status, data 1 and data 2 in its bytes 0, 1 and 2.
    virtual MmResult midiOutShortMsg(MidiOutHandle handle, std::uint32_t message) = 0;
    virtual MmResult midiOutClose(MidiOutHandle handle) = 0;
};

}  // namespace klavion::platform
