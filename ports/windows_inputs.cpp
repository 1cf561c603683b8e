#include "ports/platform_ports.h"

#include "ports/winmm/winmm_input.h"

namespace klavion::ports {

namespace {

std::unique_ptr<midi::MidiInput> OpenDevice(const app::InputRequest& request, midi::InputThrough& through,
                                            std::string* error)
{
    return OpenWinmmInput(request.from.value, through, error);
}

// One input, the devices by their name; its unconnected entry opens
// nothing, and nothing opens until the user chooses a device.
constexpr app::InputRow WindowsRows[] = {
    {"winmm", "&MIDI devices", "&None", OpenDevice, app::AlwaysAvailable, WinmmInputDevices},
};

class WindowsInputs final : public app::InputTable {
public:
    std::span<const app::InputRow> Rows() const override { return WindowsRows; }
    std::span<const char* const> Fallbacks() const override { return {}; }
};

}  // namespace

const app::InputTable& PlatformInputs()
{
    static const WindowsInputs inputs;
    return inputs;
}

}  // namespace klavion::ports
