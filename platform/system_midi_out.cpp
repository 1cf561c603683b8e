/*
 * Maps handles to open devices. Opening asks the factory for a device and stores it under a new
 * handle, sending looks it up, and closing erases it, which destroys the device.
 */
#include "platform/system_midi_out.h"

namespace klavion::platform {

MmResult SystemMidiOut::midiOutOpen(MidiOutHandle* handle, std::uint32_t deviceId, std::uintptr_t callback,
                                    std::uintptr_t, std::uint32_t flags)
{
    if (handle == nullptr || callback != 0 || flags != 0)
        return MmSysErrError;
    if (deviceId != MidiMapper)
        return MmSysErrBadDeviceId;
    // The handle is written only after the factory succeeds, so a failed open changes neither the
    // caller's variable nor the table.
    auto device = mapperFactory_ ? mapperFactory_() : nullptr;
    if (!device)
        return MmSysErrError;
    *handle = nextHandle_++;
    open_.emplace(*handle, std::move(device));
    return MmSysErrNoError;
}

MmResult SystemMidiOut::midiOutShortMsg(MidiOutHandle handle, std::uint32_t message)
{
    const auto it = open_.find(handle);
    if (it == open_.end())
        return MmSysErrInvalidHandle;
    it->second->Send(message);
    return MmSysErrNoError;
}

MmResult SystemMidiOut::midiOutClose(MidiOutHandle handle)
{
    // An unknown or already closed handle erases nothing and is reported as invalid.
    return open_.erase(handle) == 1 ? MmSysErrNoError : MmSysErrInvalidHandle;
}

}  // namespace klavion::platform
