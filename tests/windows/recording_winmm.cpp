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
//
// It offers MIDI input devices too, named by KLAVION_MIDI_IN_DEVICES in the
// same way (unset: "Klänge USB-MIDI" and "Busy In", which refuses), and
// records:
//   in open NAME / in refused open NAME     midiInOpen with a callback
//   in try NAME / in refused try NAME       midiInOpen without one (and its
//                                           close), as a menu tries a device
//   in start                                midiInStart
//   in close                                midiInClose
// Once started, the device open hands each line that is appended to the
// file named as the log with ".in" added ("93 3c 64": a message's bytes in
// hex) to the program's callback, as Windows does: from a thread of its
// own, as MIM_DATA with the message packed into dwParam1 and the
// milliseconds since the start in dwParam2; MIM_OPEN and MIM_CLOSE as the
// device opens and closes. Lines there before the open are not handed on.
// Without the system's own declarations of these functions.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/midi/midi_message.h"

namespace {

constexpr UINT MidiMapper = static_cast<UINT>(-1);
constexpr UINT NoError = 0;
constexpr UINT BadDeviceId = 2;      // MMSYSERR_BADDEVICEID
constexpr UINT NotEnabled = 3;       // MMSYSERR_NOTENABLED
constexpr UINT NoDriver = 6;         // MMSYSERR_NODRIVER
constexpr UINT NoDevice = 68;        // MIDIERR_NODEVICE
constexpr UINT Allocated = 4;        // MMSYSERR_ALLOCATED
constexpr UINT MapperHandle = 0x100;  // handles are device numbers plus one
constexpr UINT InputHandle = 0x200;   // the input device open
constexpr UINT MimOpen = 0x3C1, MimClose = 0x3C2, MimData = 0x3C3;
constexpr DWORD CallbackFunction = 0x30000;  // CALLBACK_FUNCTION
constexpr DWORD PollMs = 5;

struct Device {
    std::string name;
    bool refuses;
};

// The devices `variable` names, else `unset`.
std::vector<Device> DevicesNamed(const char* variable, const char* unset)
{
    const char* given = std::getenv(variable);
    const std::string list = given != nullptr ? given : unset;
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

std::vector<Device> Devices()
{
    return DevicesNamed("KLAVION_MIDI_DEVICES", "Wavetable Synth|Klänge USB-MIDI|!Busy Port");
}
std::vector<Device> InputDevices() { return DevicesNamed("KLAVION_MIDI_IN_DEVICES", "Klänge USB-MIDI|!Busy In"); }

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

std::string LogNamed(const char* suffix)
{
    const char* path = std::getenv("KLAVION_MIDI_LOG");
    return path == nullptr ? "" : std::string(path) + suffix;
}

long SizeOf(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

using Callback = void(CALLBACK*)(HANDLE, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

// The one input device open: the program's callback, and the thread that
// calls it with what is appended to the ".in" file.
struct OpenInput {
    Callback callback = nullptr;
    DWORD_PTR instance = 0;
    HANDLE thread = nullptr;
    std::atomic<bool> started{false};
    std::atomic<bool> closing{false};
    long read = 0;  // how far the ".in" file has been read
    DWORD opened = 0;
} input;

// "93 3c 64" packed as midiOutShortMsg takes it; false for a line that is
// no message.
bool Packed(const std::string& line, DWORD* message)
{
    unsigned bytes[3] = {0, 0, 0};
    const int count = std::sscanf(line.c_str(), "%x %x %x", &bytes[0], &bytes[1], &bytes[2]);
    if (count < 1)
        return false;
    *message = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
    return true;
}

// The device's own thread: polls the ".in" file and hands on each whole
// line appended since the last look.
DWORD WINAPI Deliver(LPVOID)
{
    const std::string path = LogNamed(".in");
    std::string pending;
    while (!input.closing.load()) {
        Sleep(PollMs);
        if (!input.started.load())
            continue;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            continue;
        std::fseek(file, input.read, SEEK_SET);
        int c;
        while ((c = std::fgetc(file)) != EOF) {
            ++input.read;
            if (c != '\n') {
                pending += static_cast<char>(c);
                continue;
            }
            DWORD message = 0;
            if (Packed(pending, &message))
                input.callback(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(InputHandle)), MimData, input.instance,
                               message, GetTickCount() - input.opened);
            pending.clear();
        }
        std::fclose(file);
    }
    return 0;
}

struct CapsW {  // MIDIOUTCAPSW
    WORD manufacturer, product;
    UINT driverVersion;
    WCHAR name[32];
    WORD technology, voices, notes, channelMask;
    DWORD support;
};

struct InCapsW {  // MIDIINCAPSW
    WORD manufacturer, product;
    UINT driverVersion;
    WCHAR name[32];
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
    case Allocated: said = L"The device is already in use by another program."; break;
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

UINT WINAPI midiInGetNumDevs() { return static_cast<UINT>(InputDevices().size()); }

UINT WINAPI midiInGetDevCapsW(UINT_PTR device, InCapsW* caps, UINT size)
{
    const std::vector<Device> devices = InputDevices();
    if (device >= devices.size() || caps == nullptr || size < sizeof(InCapsW))
        return BadDeviceId;
    *caps = {};
    MultiByteToWideChar(CP_UTF8, 0, devices[device].name.c_str(), -1, caps->name, 32);
    caps->name[31] = L'\0';
    return NoError;
}

UINT WINAPI midiInOpen(HANDLE* handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    const std::vector<Device> devices = InputDevices();
    if (device >= devices.size())
        return BadDeviceId;
    const bool tried = (flags & CallbackFunction) != CallbackFunction;
    const std::string what = tried ? "try " : "open ";
    if (devices[device].refuses) {
        Record("in refused " + what + devices[device].name);
        return Allocated;
    }
    Record("in " + what + devices[device].name);
    *handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(tried ? InputHandle + 1 : InputHandle));
    if (tried)
        return NoError;
    input.callback = reinterpret_cast<Callback>(callback);
    input.instance = instance;
    input.started = false;
    input.closing = false;
    input.read = SizeOf(LogNamed(".in"));
    input.opened = GetTickCount();
    input.callback(*handle, MimOpen, instance, 0, 0);
    input.thread = CreateThread(nullptr, 0, Deliver, nullptr, 0, nullptr);
    return NoError;
}

UINT WINAPI midiInStart(HANDLE)
{
    Record("in start");
    input.started = true;
    return NoError;
}

UINT WINAPI midiInStop(HANDLE)
{
    input.started = false;
    return NoError;
}

UINT WINAPI midiInReset(HANDLE) { return midiInStop(nullptr); }

UINT WINAPI midiInClose(HANDLE handle)
{
    if (handle != reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(InputHandle)))
        return NoError;  // a device tried
    input.closing = true;
    WaitForSingleObject(input.thread, INFINITE);
    CloseHandle(input.thread);
    input.thread = nullptr;
    input.callback(handle, MimClose, input.instance, 0, 0);
    Record("in close");
    return NoError;
}

UINT WINAPI midiInGetErrorTextW(UINT error, WCHAR* text, UINT size) { return midiOutGetErrorTextW(error, text, size); }

}  // extern "C"
