#include "outputs/output_choice.h"

#include <cstdio>
#include <cstdlib>

#include "outputs/alsa_midi_output.h"
#include "outputs/fluid_synth_output.h"
#include "outputs/jack_midi_output.h"
#include "outputs/null_output.h"
#include "outputs/soundfont_location.h"

namespace klavion::outputs {

namespace {

std::unique_ptr<midi::MidiOutput> OpenBuiltInSynth(const OutputRequest& request, std::string* error)
{
    const std::string soundFont = FindSoundFont(request.soundFont, error);
    if (soundFont.empty())
        return nullptr;
    return FluidSynthOutput::Create({soundFont, true}, error);
}

std::string SoundFontMissing(const Choice& soundFont)
{
    std::string error;
    return FindSoundFont(soundFont, &error).empty() ? error : "";
}

std::unique_ptr<midi::MidiOutput> OpenJackPort(const OutputRequest& request, std::string* error)
{
    return OpenJackMidiOutput(request.connect, error);
}

std::string JackUnreachable(const Choice&) { return WhyJackUnreachable(); }

std::unique_ptr<midi::MidiOutput> OpenAlsaPort(const OutputRequest& request, std::string* error)
{
    return OpenAlsaMidiOutput(request.connect, error);
}

std::string AlsaUnreachable(const Choice&) { return WhyAlsaUnreachable(); }

std::unique_ptr<midi::MidiOutput> OpenNothing(const OutputRequest&, std::string*)
{
    return std::make_unique<NullOutput>();
}

std::string AlwaysThere(const Choice&) { return {}; }
std::vector<std::string> NoPorts() { return {}; }

struct Output {
    const char* name;
    std::unique_ptr<midi::MidiOutput> (*open)(const OutputRequest& request, std::string* error);
    std::string (*whyUnavailable)(const Choice& soundFont);
    std::vector<std::string> (*destinations)();
};

constexpr Output Outputs[] = {
    {"synth", OpenBuiltInSynth, SoundFontMissing, NoPorts},
    {"jack", OpenJackPort, JackUnreachable, JackDestinations},
    {"alsa", OpenAlsaPort, AlsaUnreachable, AlsaDestinations},
    {"none", OpenNothing, AlwaysThere, NoPorts},
};

const Output* Find(std::string_view name)
{
    for (const Output& output : Outputs) {
        if (name == output.name)
            return &output;
    }
    return nullptr;
}

const Output& ChosenOutput(const Choice& wanted)
{
    if (wanted.value.empty())
        return Outputs[0];
    if (const Output* output = Find(wanted.value))
        return *output;
    std::fprintf(stderr, "klavion: unknown %s \"%s\" (valid: %s); using %s\n", wanted.source.c_str(),
                 wanted.value.c_str(), OutputNames().c_str(), Outputs[0].name);
    return Outputs[0];
}

void FromEnvironment(Choice& choice, const char* variable)
{
    if (!choice.value.empty())
        return;
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
        choice = {value, variable};
}

}  // namespace

std::string OutputNames()
{
    std::string names;
    for (const Output& output : Outputs)
        names += std::string(names.empty() ? "" : ", ") + output.name;
    return names;
}

bool IsOutputName(std::string_view name)
{
    return Find(name) != nullptr;
}

OutputRequest WithEnvironment(OutputRequest given)
{
    FromEnvironment(given.output, "KLAVION_MIDI_OUT");
    FromEnvironment(given.connect, "KLAVION_MIDI_CONNECT");
    FromEnvironment(given.soundFont, "KLAVION_SOUNDFONT");
    return given;
}

std::string WhyUnavailable(std::string_view output, const Choice& soundFont)
{
    const Output* found = Find(output);
    return found != nullptr ? found->whyUnavailable(soundFont) : "unknown output";
}

std::vector<std::string> Destinations(std::string_view output)
{
    const Output* found = Find(output);
    return found != nullptr ? found->destinations() : std::vector<std::string>{};
}

std::unique_ptr<midi::MidiOutput> OpenChosenOutput(const OutputRequest& request, std::string* trouble)
{
    const Output& output = ChosenOutput(request.output);
    std::string error;
    auto opened = output.open(request, &error);
    if (trouble != nullptr)
        *trouble = opened ? "" : error;
    if (!opened)
        std::fprintf(stderr, "klavion: %s; running without sound\n", error.c_str());
    else if (!error.empty())
        std::fprintf(stderr, "klavion: %s\n", error.c_str());
    return opened;
}

}  // namespace klavion::outputs
