// RtMidi, opened when the ALSA MIDI output first makes a port rather than by
// the dynamic loader before the window can start: it brings ALSA, JACK and
// Berkeley DB with it, and most runs never use it. RtMidiOut's members are
// inline calls through its back-end except three, defined here under the
// library's own (Itanium C++ ABI) names and passing the call on to the
// library's; the definitions are hidden, so the lookups below find the
// library's. Were a name to change with a new RtMidi, the program would no
// longer link: the header's inline members would call a name defined nowhere.
#include <RtMidi.h>

#include <string>

#include "ports/audio_library_quiet.h"
#include "ports/synth/run_time_library.h"

#define KLAVION_HIDDEN __attribute__((visibility("hidden")))
#define KLAVION_RTMIDI_OUT_NEW "_ZN9RtMidiOutC1EN6RtMidi3ApiERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"
#define KLAVION_RTMIDI_OUT_DELETE "_ZN9RtMidiOutD1Ev"
#define KLAVION_RTMIDI_ERROR_CALLBACK \
    "_ZN7MidiApi16setErrorCallbackEPFvN11RtMidiError4TypeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPvESA_"

// RtMidiOut::RtMidiOut(RtMidi::Api, const std::string&), RtMidiOut::~RtMidiOut()
// and MidiApi::setErrorCallback(RtMidiErrorCallback, void*), each taking
// the object first as the ABI passes it.
KLAVION_HIDDEN void NewRtMidiOut(RtMidiOut* out, RtMidi::Api api, const std::string& clientName)
    __asm__(KLAVION_RTMIDI_OUT_NEW);
KLAVION_HIDDEN void DeleteRtMidiOut(RtMidiOut* out) __asm__(KLAVION_RTMIDI_OUT_DELETE);
KLAVION_HIDDEN void SetMidiApiErrorCallback(MidiApi* api, RtMidiErrorCallback callback, void* userData)
    __asm__(KLAVION_RTMIDI_ERROR_CALLBACK);

namespace klavion::ports {
namespace {

struct RtMidiLibrary {
    decltype(&NewRtMidiOut) newOut = nullptr;
    decltype(&DeleteRtMidiOut) deleteOut = nullptr;
    decltype(&SetMidiApiErrorCallback) setErrorCallback = nullptr;
};

void FindAll(FunctionFinder<RtMidiLibrary>& finder)
{
    finder.Find(finder.library.newOut, KLAVION_RTMIDI_OUT_NEW);
    finder.Find(finder.library.deleteOut, KLAVION_RTMIDI_OUT_DELETE);
    finder.Find(finder.library.setErrorCallback, KLAVION_RTMIDI_ERROR_CALLBACK);
}

void QuietOnOpening(const RtMidiLibrary&) { QuietLoadedAudioLibraries(); }

// The table, or null with `error` set when the library is missing. Any
// thread; the first call opens the library.
const RtMidiLibrary* RtMidiOpened(std::string* error)
{
    return OpenRunTimeLibrary<RtMidiLibrary>("librtmidi.so.6", FindAll, QuietOnOpening, error);
}

// Once an RtMidiOut exists, the library that made it is there.
const RtMidiLibrary& Loaded()
{
    std::string error;
    return *RtMidiOpened(&error);
}

}  // namespace
}  // namespace klavion::ports

// A missing library fails as RtMidi fails to open its back-end.
void NewRtMidiOut(RtMidiOut* out, RtMidi::Api api, const std::string& clientName)
{
    std::string error;
    const klavion::ports::RtMidiLibrary* library = klavion::ports::RtMidiOpened(&error);
    if (library == nullptr)
        throw RtMidiError(error, RtMidiError::DRIVER_ERROR);
    library->newOut(out, api, clientName);
}

void DeleteRtMidiOut(RtMidiOut* out) { klavion::ports::Loaded().deleteOut(out); }

void SetMidiApiErrorCallback(MidiApi* api, RtMidiErrorCallback callback, void* userData)
{
    klavion::ports::Loaded().setErrorCallback(api, callback, userData);
}
