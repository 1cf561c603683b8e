#pragma once
// The system MIDI calls over a table of open devices. Only the MIDI mapper
// (device -1) exists; what stands behind it is chosen by the factory.
#include <functional>
#include <map>
#include <memory>

#include "platform/midi_out_api.h"
#include "platform/midi_output_device.h"

namespace klavion::platform {

class SystemMidiOut final : public MidiOutApi {
public:
    // Returns the mapper's device, or null when it cannot be opened.
    using DeviceFactory = std::function<std::unique_ptr<MidiOutputDevice>()>;

    explicit SystemMidiOut(DeviceFactory mapperFactory) : mapperFactory_(std::move(mapperFactory)) {}

    MmResult midiOutOpen(MidiOutHandle* handle, std::uint32_t deviceId, std::uintptr_t callback,
                         std::uintptr_t instance, std::uint32_t flags) override;
    MmResult midiOutShortMsg(MidiOutHandle handle, std::uint32_t message) override;
    MmResult midiOutClose(MidiOutHandle handle) override;

private:
    DeviceFactory mapperFactory_;
    std::map<MidiOutHandle, std::unique_ptr<MidiOutputDevice>> open_;
    MidiOutHandle nextHandle_ = 1;
};

}  // namespace klavion::platform
