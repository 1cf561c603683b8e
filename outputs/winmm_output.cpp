#include "outputs/winmm_output.h"

#include <windows.h>
#include <mmsystem.h>

#include "midi/midi_message.h"
#include "outputs/sounding_notes.h"

namespace klavion::outputs {

namespace {

class WinmmOutput final : public midi::MidiOutput {
public:
    explicit WinmmOutput(HMIDIOUT handle) : handle_(handle) {}
    WinmmOutput(const WinmmOutput&) = delete;
    WinmmOutput& operator=(const WinmmOutput&) = delete;
    // An external synthesizer outlives us: what it still sounds is released
    // before the device closes (at the end, or when another is chosen).
    ~WinmmOutput() override
    {
        sounding_.ReleaseAll([this](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
            midiOutShortMsg(handle_, midi::PackShortMessage(status, data1, data2));
        });
        midiOutClose(handle_);
    }

    // midiOutShortMsg takes the message packed into one 32-bit value; a
    // failed send is silence, as everywhere else.
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        sounding_.Track(status, data1, data2);
        midiOutShortMsg(handle_, midi::PackShortMessage(status, data1, data2));
    }

private:
    HMIDIOUT handle_;
    SoundingNotes sounding_;
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenWinmmOutput(std::string* error)
{
    HMIDIOUT handle = nullptr;
    // No callback of any kind: nothing is ever called back.
    const MMRESULT result = midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        *error = "cannot open the MIDI mapper (error " + std::to_string(result) + ")";
        return nullptr;
    }
    return std::make_unique<WinmmOutput>(handle);
}

}  // namespace klavion::outputs
