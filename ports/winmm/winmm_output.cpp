#include "ports/winmm/winmm_output.h"

#include <atomic>
#include <optional>

#include "core/midi/midi_message.h"
#include "ports/port_lanes.h"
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
        lanes_.Close();
        midiOutClose(handle_);
    }

    // The input's thread shares the device with the window's through lanes,
    // neither waiting for the other: what it passes on is released at the
    // close too.
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        lanes_.Send(status, data1, data2);
    }
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        lanes_.PassOn(status, data1, data2);
    }

    std::string Trouble() const override { return stopped_.load(std::memory_order_acquire) ? trouble_ : std::string(); }

private:
    // The lanes' holder. midiOutShortMsg takes the message packed into one
    // 32-bit value. A device that stops taking them (unplugged, its driver
    // gone) is said once, and nothing more is written.
    void Write(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        if (stopped_.load(std::memory_order_relaxed))
            return;
        const MMRESULT result = midiOutShortMsg(handle_, midi::PackShortMessage(status, data1, data2));
        if (result != MMSYSERR_NOERROR) {
            trouble_ = name_ + " stopped taking messages: " + SystemText(result);
            stopped_.store(true, std::memory_order_release);
        }
    }

    HMIDIOUT handle_;
    std::string name_;
    std::string trouble_;  // written once by the lanes' holder, before stopped_
    std::atomic<bool> stopped_{false};
    PortLanes lanes_{[this](auto status, auto data1, auto data2) { Write(status, data1, data2); }};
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
    return DevicesTried<app::Destination>(connected, midiOutGetNumDevs, midiOutGetDevCapsW, midiOutOpen, midiOutClose,
                                          whyNot);
}

}  // namespace klavion::ports
