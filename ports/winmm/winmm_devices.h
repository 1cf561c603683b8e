#pragma once
// What winmm's input and output devices share: their names in UTF-8, found
// by number and number by name, and what the system says of a failed call
// said within one of our sentences. Each function takes the direction's own
// winmm function (midiIn... or midiOut...).
#include <windows.h>
#include <mmsystem.h>

#include <optional>
#include <string>
#include <vector>

#include "app/output_table.h"

namespace klavion::ports {

std::string Utf8(const wchar_t* wide);

// What `errorText` (midiInGetErrorTextW, midiOutGetErrorTextW) says of
// `result`, without its full stop.
std::string SystemText(MMRESULT result, MMRESULT(WINAPI* errorText)(MMRESULT, LPWSTR, UINT));

// Device `id`'s name; empty when `devCaps` cannot tell.
template <typename Caps>
std::string DeviceName(UINT id, MMRESULT(WINAPI* devCaps)(UINT_PTR, Caps*, UINT))
{
    Caps caps{};
    if (devCaps(id, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return {};
    return Utf8(caps.szPname);
}

// The first of the `numDevs()` devices named `name`.
template <typename Caps>
std::optional<UINT> DeviceNamed(const std::string& name, UINT(WINAPI* numDevs)(),
                                MMRESULT(WINAPI* devCaps)(UINT_PTR, Caps*, UINT))
{
    const UINT count = numDevs();
    for (UINT id = 0; id < count; ++id) {
        if (DeviceName(id, devCaps) == name)
            return id;
    }
    return std::nullopt;
}

// Every device by its name, each opened with `open` (no callback) and
// closed again with `close` to tell whether it would open now, save
// `connected`, the one in use; `whyNot(result)` says why one would not open,
// empty when it would all the same.
template <typename Caps, typename Handle, typename WhyNot>
std::vector<app::Destination> DevicesTried(const std::string& connected, UINT(WINAPI* numDevs)(),
                                           MMRESULT(WINAPI* devCaps)(UINT_PTR, Caps*, UINT),
                                           MMRESULT(WINAPI* open)(Handle*, UINT, DWORD_PTR, DWORD_PTR, DWORD),
                                           MMRESULT(WINAPI* close)(Handle), WhyNot whyNot)
{
    const auto tryOpen = [open, close](UINT id) {
        Handle handle = nullptr;
        const MMRESULT result = open(&handle, id, 0, 0, CALLBACK_NULL);
        if (result == MMSYSERR_NOERROR)
            close(handle);
        return result;
    };
    std::vector<app::Destination> devices;
    const UINT count = numDevs();
    for (UINT id = 0; id < count; ++id) {
        const std::string name = DeviceName(id, devCaps);
        if (name.empty())
            continue;
        std::string why;
        if (name != connected) {
            if (const MMRESULT result = tryOpen(id); result != MMSYSERR_NOERROR)
                why = whyNot(result);
        }
        devices.push_back({name, why});
    }
    return devices;
}

}  // namespace klavion::ports
