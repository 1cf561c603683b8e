#include "outputs/output_choice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "outputs/fluid_synth_output.h"
#include "outputs/null_output.h"
#include "outputs/rtmidi_output.h"
#include "outputs/soundfont_location.h"

namespace klavion::outputs {

namespace {

std::unique_ptr<midi::MidiOutput> OpenBuiltInSynth(std::string* error)
{
    const std::string soundFont = FindSoundFont(error);
    if (soundFont.empty())
        return nullptr;
    return FluidSynthOutput::Create({soundFont, true}, error);
}

std::string ConnectTarget()
{
    const char* target = std::getenv("KLAVION_MIDI_CONNECT");
    return target != nullptr ? target : "";
}

std::unique_ptr<midi::MidiOutput> OpenJackPort(std::string* error)
{
    return OpenRtMidiOutput(MidiSystem::Jack, ConnectTarget(), error);
}

std::unique_ptr<midi::MidiOutput> OpenAlsaPort(std::string* error)
{
    return OpenRtMidiOutput(MidiSystem::Alsa, ConnectTarget(), error);
}

std::unique_ptr<midi::MidiOutput> OpenNothing(std::string*)
{
    return std::make_unique<NullOutput>();
}

struct Output {
    const char* name;
    std::unique_ptr<midi::MidiOutput> (*open)(std::string* error);
};

constexpr Output Outputs[] = {
    {"synth", OpenBuiltInSynth},
    {"jack", OpenJackPort},
    {"alsa", OpenAlsaPort},
    {"none", OpenNothing},
};

const Output& ChosenOutput()
{
    const char* wanted = std::getenv("KLAVION_MIDI_OUT");
    if (wanted == nullptr || *wanted == '\0')
        return Outputs[0];
    for (const Output& output : Outputs) {
        if (std::string(wanted) == output.name)
            return output;
    }
    std::string valid;
    for (const Output& output : Outputs)
        valid += std::string(valid.empty() ? "" : ", ") + output.name;
    std::fprintf(stderr, "klavion: unknown KLAVION_MIDI_OUT \"%s\" (valid: %s); using %s\n", wanted, valid.c_str(),
                 Outputs[0].name);
    return Outputs[0];
}

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenChosenOutput()
{
    const Output& output = ChosenOutput();
    std::string error;
    auto opened = output.open(&error);
    if (!opened)
        std::fprintf(stderr, "klavion: %s; running without sound\n", error.c_str());
    return opened;
}

}  // namespace klavion::outputs
