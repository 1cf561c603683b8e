#include "ports/platform_ports.h"

#include "ports/alsa/alsa_midi_input.h"
#include "ports/alsa/alsa_midi_output.h"
#include "ports/jack/jack_midi_input.h"
#include "ports/jack/jack_midi_output.h"
#include "ports/port_places.h"

namespace klavion::ports {

namespace {

std::unique_ptr<midi::MidiInput> OpenAlsaPort(const app::InputRequest& request, midi::InputThrough& through,
                                              std::string* error)
{
    return OpenAlsaMidiInput(request.from, through, error);
}

std::unique_ptr<midi::MidiInput> OpenJackPort(const app::InputRequest& request, midi::InputThrough& through,
                                              std::string* error)
{
    return OpenJackMidiInput(request.from, through, error);
}

constexpr app::InputRow LinuxRows[] = {
    {"jack", "&JACK", NoConnection, OpenJackPort, WhyJackUnreachable, PortsOf<JackSources>},
    {"alsa", "&ALSA", NoConnection, OpenAlsaPort, WhyAlsaUnreachable, PortsOf<AlsaSources>},
    app::NoInputRow,
};

// With the built-in synthesizer (or none), an input that is not named is
// the sequencer's when it is there, else JACK's when a server runs.
constexpr const char* LinuxFallbacks[] = {"alsa", "jack"};

class LinuxInputs final : public app::InputTable {
public:
    std::span<const app::InputRow> Rows() const override { return LinuxRows; }
    std::span<const char* const> Fallbacks() const override { return LinuxFallbacks; }
};

}  // namespace

const app::InputTable& PlatformInputs()
{
    static const LinuxInputs inputs;
    return inputs;
}

}  // namespace klavion::ports
