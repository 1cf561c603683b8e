// A stand-in for the system's winmm.dll that records what the program asks
// of the MIDI mapper, one line a call, in the file KLAVION_MIDI_LOG names:
//   open mapper        midiOutOpen on the MIDI mapper (device -1)
//   9d 3c 64           midiOutShortMsg, the message's bytes
//   close              midiOutClose
// Only the three calls the program makes are here.
// Without the system's own declarations of these functions.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "midi/midi_message.h"

namespace {

constexpr UINT MidiMapper = static_cast<UINT>(-1);

void Record(const char* line)
{
    // Opened and closed for every line, so that each is on the disk at once
    // and nothing is lost when the program is killed.
    const char* path = std::getenv("KLAVION_MIDI_LOG");
    if (path == nullptr)
        return;
    if (FILE* log = std::fopen(path, "ab")) {  // binary: lines end in LF alone
        std::fprintf(log, "%s\n", line);
        std::fclose(log);
    }
}

}  // namespace

extern "C" {

UINT WINAPI midiOutOpen(HANDLE* handle, UINT device, DWORD_PTR, DWORD_PTR, DWORD)
{
    char line[32];
    if (device == MidiMapper)
        std::snprintf(line, sizeof line, "open mapper");
    else
        std::snprintf(line, sizeof line, "open %u", device);
    Record(line);
    *handle = reinterpret_cast<HANDLE>(1);
    return 0;  // MMSYSERR_NOERROR
}

UINT WINAPI midiOutShortMsg(HANDLE, DWORD message)
{
    const unsigned bytes[3] = {message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF};
    char line[16];
    if (klavion::midi::LengthOf(static_cast<std::uint8_t>(bytes[0])) == 2)
        std::snprintf(line, sizeof line, "%02x %02x", bytes[0], bytes[1]);
    else
        std::snprintf(line, sizeof line, "%02x %02x %02x", bytes[0], bytes[1], bytes[2]);
    Record(line);
    return 0;
}

UINT WINAPI midiOutClose(HANDLE)
{
    Record("close");
    return 0;
}

}  // extern "C"
