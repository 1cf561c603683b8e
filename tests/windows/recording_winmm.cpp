// A stand-in for the system's winmm.dll that offers a few MIDI output
// devices and records what the program asks of them, one line a call, in
// the file KLAVION_MIDI_LOG names:
//   open mapper / open NAME     midiOutOpen on the MIDI mapper or a device
//   refused open NAME           the same, refused
//   9d 3c 64                    midiOutShortMsg, the message's bytes
//   refused 9d 3c 64            the same, once the device has gone
//   close                       midiOutClose
// KLAVION_MIDI_DEVICES names the devices, separated by "|", in UTF-8; a name
// that starts with "!" refuses to open. Unset: three devices, the second
// with letters beyond ASCII, the third refusing. Empty: no device at all,
// and the MIDI mapper cannot open either. While a file named as the log
// with ".gone" added exists, the devices have gone: every message is
// refused.
// Without the system's own declarations of these functions.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "midi/midi_message.h"

namespace {

constexpr UINT MidiMapper = static_cast<UINT>(-1);
constexpr UINT NoError = 0;
constexpr UINT BadDeviceId = 2;      // MMSYSERR_BADDEVICEID
constexpr UINT NotEnabled = 3;       // MMSYSERR_NOTENABLED
constexpr UINT NoDriver = 6;         // MMSYSERR_NODRIVER
constexpr UINT NoDevice = 68;        // MIDIERR_NODEVICE
constexpr UINT MapperHandle = 0x100;  // handles are device numbers plus one

struct Device {
    std::string name;
    bool refuses;
};

std::vector<Device> Devices()
{
    const char* given = std::getenv("KLAVION_MIDI_DEVICES");
    const std::string list = given != nullptr ? given : "Wavetable Synth|Klänge USB-MIDI|!Busy Port";
    std::vector<Device> devices;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('|', start);
        if (end == std::string::npos)
            end = list.size();
        std::string name = list.substr(start, end - start);
        const bool refuses = !name.empty() && name[0] == '!';
        devices.push_back({refuses ? name.substr(1) : name, refuses});
        start = end + 1;
    }
    return devices;
}

void Record(const std::string& line)
{
    // Opened and closed for every line, so that each is on the disk at once
    // and nothing is lost when the program is killed.
    const char* path = std::getenv("KLAVION_MIDI_LOG");
    if (path == nullptr)
        return;
    if (FILE* log = std::fopen(path, "ab")) {  // binary: lines end in LF alone
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

bool DevicesHaveGone()
{
    const char* path = std::getenv("KLAVION_MIDI_LOG");
    if (path == nullptr)
        return false;
    FILE* marker = std::fopen((std::string(path) + ".gone").c_str(), "rb");
    if (marker != nullptr)
        std::fclose(marker);
    return marker != nullptr;
}

struct CapsW {  // MIDIOUTCAPSW
    WORD manufacturer, product;
    UINT driverVersion;
    WCHAR name[32];
    WORD technology, voices, notes, channelMask;
    DWORD support;
};

}  // namespace

extern "C" {

UINT WINAPI midiOutGetNumDevs() { return static_cast<UINT>(Devices().size()); }

UINT WINAPI midiOutGetDevCapsW(UINT_PTR device, CapsW* caps, UINT size)
{
    const std::vector<Device> devices = Devices();
    if (device >= devices.size() || caps == nullptr || size < sizeof(CapsW))
        return BadDeviceId;
    *caps = {};
    MultiByteToWideChar(CP_UTF8, 0, devices[device].name.c_str(), -1, caps->name, 32);
    caps->name[31] = L'\0';
    return NoError;
}

UINT WINAPI midiOutOpen(HANDLE* handle, UINT device, DWORD_PTR, DWORD_PTR, DWORD)
{
    const std::vector<Device> devices = Devices();
    if (device == MidiMapper) {
        if (devices.empty()) {
            Record("refused open mapper");
            return NoDevice;
        }
        Record("open mapper");
        *handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(MapperHandle));
        return NoError;
    }
    if (device >= devices.size())
        return BadDeviceId;
    if (devices[device].refuses) {
        Record("refused open " + devices[device].name);
        return NotEnabled;
    }
    Record("open " + devices[device].name);
    *handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(device + 1));
    return NoError;
}

UINT WINAPI midiOutShortMsg(HANDLE, DWORD message)
{
    const unsigned bytes[3] = {message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF};
    char line[16];
    if (klavion::midi::LengthOf(static_cast<std::uint8_t>(bytes[0])) == 2)
        std::snprintf(line, sizeof line, "%02x %02x", bytes[0], bytes[1]);
    else
        std::snprintf(line, sizeof line, "%02x %02x %02x", bytes[0], bytes[1], bytes[2]);
    if (DevicesHaveGone()) {
        Record(std::string("refused ") + line);
        return NoDriver;
    }
    Record(line);
    return NoError;
}

UINT WINAPI midiOutClose(HANDLE)
{
    Record("close");
    return NoError;
}

UINT WINAPI midiOutGetErrorTextW(UINT error, WCHAR* text, UINT size)
{
    const wchar_t* said = L"Something went wrong with the MIDI device.";
    switch (error) {
    case NotEnabled: said = L"The device's driver could not start."; break;
    case NoDriver: said = L"The device's driver is not there any more."; break;
    case NoDevice: said = L"There is no MIDI output device."; break;
    default: break;
    }
    if (text == nullptr || size == 0)
        return BadDeviceId;
    lstrcpynW(text, said, static_cast<int>(size));
    return NoError;
}

}  // extern "C"
