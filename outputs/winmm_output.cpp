#include "outputs/winmm_output.h"

#include <windows.h>
#include <mmsystem.h>

#include <cctype>
#include <optional>

#include "midi/midi_message.h"
#include "outputs/sounding_notes.h"

namespace klavion::outputs {

namespace {

constexpr const char* MapperName = "the MIDI mapper";

std::string Utf8(const wchar_t* wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

// What the system says of a result, in its own words.
std::string SystemText(MMRESULT result)
{
    wchar_t text[MAXERRORLENGTH] = {};
    if (midiOutGetErrorTextW(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR || text[0] == L'\0')
        return "error " + std::to_string(result);
    // A sentence of its own, said within one of ours: without its full stop.
    std::string said = Utf8(text);
    while (!said.empty() && (said.back() == '.' || std::isspace(static_cast<unsigned char>(said.back()))))
        said.pop_back();
    return said;
}

std::string DeviceName(UINT id)
{
    MIDIOUTCAPSW caps{};
    if (midiOutGetDevCapsW(id, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return {};
    return Utf8(caps.szPname);
}

std::optional<UINT> DeviceNamed(const std::string& name)
{
    const UINT count = midiOutGetNumDevs();
    for (UINT id = 0; id < count; ++id) {
        if (DeviceName(id) == name)
            return id;
    }
    return std::nullopt;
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
        if (!trouble_.empty())
            return;
        sounding_.Track(status, data1, data2);
        const MMRESULT result = midiOutShortMsg(handle_, midi::PackShortMessage(status, data1, data2));
        if (result != MMSYSERR_NOERROR)
            trouble_ = name_ + " stopped taking messages: " + SystemText(result);
    }

    std::string Trouble() const override { return trouble_; }

private:
    HMIDIOUT handle_;
    std::string name_;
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
    std::vector<app::Destination> devices;
    const UINT count = midiOutGetNumDevs();
    for (UINT id = 0; id < count; ++id) {
        const std::string name = DeviceName(id);
        if (name.empty())
            continue;
        std::string why;
        if (name != connected) {
            HMIDIOUT handle = nullptr;
            const MMRESULT result = midiOutOpen(&handle, id, 0, 0, CALLBACK_NULL);
            if (result == MMSYSERR_NOERROR)
                midiOutClose(handle);
            // While the MIDI mapper is in use, the device it holds is ours:
            // a busy one may be that one, and choosing it would open it.
            else if (!(result == MMSYSERR_ALLOCATED && connected.empty()))
                why = SystemText(result);
        }
        devices.push_back({name, why});
    }
    return devices;
}

}  // namespace klavion::outputs
