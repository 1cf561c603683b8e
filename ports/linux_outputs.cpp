/*
 * Builds the table of outputs a Linux user can choose from. Each row joins a menu label to a
 * function that opens the output and a probe whose empty answer means it can be used; the JACK and
 * ALSA rows also list ports to connect to. Openers return the new output, or null with the reason
 * in the caller's error string. The start and finish hooks act on state FluidSynthOutput keeps for
 * the whole process, not on one output.
 */
#include "ports/platform_ports.h"

#include <cstdlib>

#include "ports/alsa/alsa_midi_output.h"
#include "ports/audio_library_quiet.h"
#include "ports/synth/fluid_synth_output.h"
#include "ports/jack/jack_midi_output.h"
#include "ports/null_output.h"
#include "ports/port_places.h"
#include "ports/synth/soundfont_location.h"

namespace klavion::ports {

namespace {

std::unique_ptr<midi::MidiOutput> OpenBuiltInSynth(const app::OutputRequest& request, std::string* error)
{
    const std::string soundFont = FindSoundFont(request.soundFont, error);
    if (soundFont.empty())
        return nullptr;
    return FluidSynthOutput::Create({soundFont}, error);
}

std::string SoundFontMissing(const app::Choice& soundFont)
{
    // The search is run only for its verdict: a path found gives "", and an empty path gives the
    // search's own error text as the reason.
    std::string error;
    return FindSoundFont(soundFont, &error).empty() ? error : "";
}

std::unique_ptr<midi::MidiOutput> OpenJackPort(const app::OutputRequest& request, std::string* error)
{
    return OpenJackMidiOutput(request.connect, error);
}

std::string JackUnreachable(const app::Choice&) { return WhyJackUnreachable(); }

std::unique_ptr<midi::MidiOutput> OpenAlsaPort(const app::OutputRequest& request, std::string* error)
{
    return OpenAlsaMidiOutput(request.connect, error);
}

std::string AlsaUnreachable(const app::Choice&) { return WhyAlsaUnreachable(); }

std::unique_ptr<midi::MidiOutput> OpenNothing(const app::OutputRequest&, std::string*)
{
    return std::make_unique<NullOutput>();
}

std::string AlwaysThere(const app::Choice&) { return {}; }

constexpr app::OutputRow LinuxRows[] = {
    {"synth", "&Built-in synthesizer", nullptr, true, OpenBuiltInSynth, SoundFontMissing, nullptr},
    {"jack", "&JACK", NoConnection, false, OpenJackPort, JackUnreachable, PortsOf<JackDestinations>},
    {"alsa", "&ALSA", NoConnection, false, OpenAlsaPort, AlsaUnreachable, PortsOf<AlsaDestinations>},
    {"none", "&None", nullptr, false, OpenNothing, AlwaysThere, nullptr},
};

class LinuxOutputs final : public app::OutputTable {
public:
    std::span<const app::OutputRow> Rows() const override { return LinuxRows; }
    void PrepareEnvironment() const override { KeepJackServersStopped(); }
    void HoldBackStart(std::chrono::milliseconds longest) const override { FluidSynthOutput::HoldBackStart(longest); }
    void ReleaseStart() const override { FluidSynthOutput::ReleaseStart(); }
    int Finish(int status) const override
    {
        // A synthesizer dropped during start-up may have left its thread running. Returning
        // normally would destroy static objects while that thread may still use them; quick_exit
        // ends the process with the same status and skips those destructors.
        if (FluidSynthOutput::AbandonedStartUps() > 0)
            std::quick_exit(status);
        return status;
    }
};

}  // namespace

const app::OutputTable& PlatformOutputs()
{
    static const LinuxOutputs outputs;
    return outputs;
}

}  // namespace klavion::ports
