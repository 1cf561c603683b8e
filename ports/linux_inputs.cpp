#include "outputs/platform_outputs.h"

#include "outputs/alsa_midi_input.h"
#include "outputs/alsa_midi_output.h"
#include "outputs/jack_midi_input.h"
#include "outputs/jack_midi_output.h"
#include "outputs/port_places.h"

namespace klavion::outputs {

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

}  // namespace klavion::outputs
