#include "ports/platform_ports.h"

#include "ports/winmm/winmm_output.h"

namespace klavion::ports {

namespace {

std::unique_ptr<midi::MidiOutput> OpenDevice(const app::OutputRequest& request, std::string* error)
{
    return OpenWinmmOutput(request.connect.value, error);
}

// Whether a device opens is told by the device list.
std::string AlwaysTried(const app::Choice&) { return {}; }

// One output: the MIDI mapper (the device Windows chooses), or a device by
// its name.
constexpr app::OutputRow WindowsRows[] = {
    {"winmm", "&MIDI devices", "MIDI &Mapper", false, OpenDevice, AlwaysTried, WinmmDevices},
};

class WindowsOutputs final : public app::OutputTable {
public:
    std::span<const app::OutputRow> Rows() const override { return WindowsRows; }
};

}  // namespace

const app::OutputTable& PlatformOutputs()
{
    static const WindowsOutputs outputs;
    return outputs;
}

}  // namespace klavion::ports
