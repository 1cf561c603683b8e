#include "ports/winmm/winmm_output.h"

#include <mutex>
#include <optional>

#include "core/midi/midi_message.h"
#include "ports/sounding_notes.h"
#include "ports/winmm/winmm_devices.h"

namespace klavion::ports {

namespace {

constexpr const char* MapperName = "the MIDI mapper";

std::string SystemText(MMRESULT result) { return ports::SystemText(result, midiOutGetErrorTextW); }
std::optional<UINT> DeviceNamed(const std::string& name)
{
    return ports::DeviceNamed(name, midiOutGetNumDevs, midiOutGetDevCapsW);
}

class WinmmOutput final : public midi::MidiOutput {
public:
    WinmmOutput(HMIDIOUT handle, std::string name) : handle_(handle), name_(std::move(name)) {}
    WinmmOutput(const WinmmOutput&) = delete;
    WinmmOutput& operator=(const WinmmOutput&) = delete;
    // An external synthesizer outlives us: what it still sounds is released
    // before the device closes (at the end, or when another is chosen).
    ~WinmmOutput() override
    {
        if (trouble_.empty()) {
            sounding_.ReleaseAll([this](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
                midiOutShortMsg(handle_, midi::PackShortMessage(status, data1, data2));
            });
        }
        midiOutClose(handle_);
    }

    // midiOutShortMsg takes the message packed into one 32-bit value. A
    // device that stops taking them (unplugged, its driver gone) is said
    // once, and the keys then cost nothing more.
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        const std::lock_guard lock(sending_);
        if (!trouble_.empty())
            return;
        sounding_.Track(status, data1, data2);
        const MMRESULT result = midiOutShortMsg(handle_, midi::PackShortMessage(status, data1, data2));
        if (result != MMSYSERR_NOERROR)
            trouble_ = name_ + " stopped taking messages: " + SystemText(result);
    }

    // The input's thread shares the device with the window's, each holding
    // it for one message: what it passes on is released at the close too.
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override { Send(status, data1, data2); }

    std::string Trouble() const override
    {
        const std::lock_guard lock(sending_);
        return trouble_;
    }

private:
    HMIDIOUT handle_;
    std::string name_;
    mutable std::mutex sending_;  // held around each message, what it sounds and its trouble
    std::string trouble_;
    SoundingNotes sounding_;
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenWinmmOutput(const std::string& device, std::string* error)
{
    UINT id = MIDI_MAPPER;
    std::string name = MapperName;
    std::string notice;
    if (!device.empty()) {
        if (const auto found = DeviceNamed(device)) {
            id = *found;
            name = "\"" + device + "\"";
        } else {
            notice = "the MIDI device \"" + device + "\" is not there; playing through " + MapperName;
        }
    }
    HMIDIOUT handle = nullptr;
    // No callback of any kind: nothing is ever called back.
    const MMRESULT result = midiOutOpen(&handle, id, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        *error = (notice.empty() ? "" : notice + "; ") + "cannot open " + name + ": " + SystemText(result);
        return nullptr;
    }
    *error = notice;
    return std::make_unique<WinmmOutput>(handle, name);
}

std::vector<app::Destination> WinmmDevices(const std::string& connected)
{
    // While the MIDI mapper is in use, the device it holds is ours: a busy
    // one may be that one, and choosing it would open it.
    const auto whyNot = [&connected](MMRESULT result) {
        return result == MMSYSERR_ALLOCATED && connected.empty() ? std::string() : SystemText(result);
    };
    return DevicesTried(connected, midiOutGetNumDevs, midiOutGetDevCapsW, midiOutOpen, midiOutClose, whyNot);
}

}  // namespace klavion::ports
