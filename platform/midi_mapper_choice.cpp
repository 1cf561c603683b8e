/*
 * Picks the MIDI output by an environment variable and opens it. The factory looks the name up in
 * a table of openers, calls the one found and passes its device on, or prints the opener's error
 * and returns null. An unknown name is no failure: it is reported and the first table entry is
 * used.
 */
#include "platform/midi_mapper_choice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fluid_synth_device.h"
#include "platform/rtmidi_device.h"
#include "platform/soundfont_location.h"

namespace klavion::platform {

namespace {

// An empty path counts as failure, and the error text is then whatever FindSoundFont left.
std::unique_ptr<MidiOutputDevice> OpenBuiltInSynth(std::string* error)
{
    const std::string soundFont = FindSoundFont(error);
    if (soundFont.empty())
        return nullptr;
    return FluidSynthDevice::Create({soundFont, true}, error);
}

std::string ConnectTarget()
{
    const char* target = std::getenv("KLAVION_MIDI_CONNECT");
    return target != nullptr ? target : "";
}

std::unique_ptr<MidiOutputDevice> OpenJackPort(std::string* error)
{
    return OpenRtMidiPort(MidiSystem::Jack, ConnectTarget(), error);
}

std::unique_ptr<MidiOutputDevice> OpenAlsaPort(std::string* error)
{
    return OpenRtMidiPort(MidiSystem::Alsa, ConnectTarget(), error);
}

// Returns a real device that discards messages, so choosing silence counts as a successful open
// and prints nothing.
std::unique_ptr<MidiOutputDevice> OpenNothing(std::string*)
{
    return std::make_unique<NullMidiDevice>();
}

struct Output {
    const char* name;
    std::unique_ptr<MidiOutputDevice> (*open)(std::string* error);
};

// The first entry is the default, so the order matters.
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
    // Builds the list from the table, giving "synth, jack, alsa, none", so a new entry appears in
    // the message by itself.
    std::string valid;
    for (const Output& output : Outputs)
        valid += std::string(valid.empty() ? "" : ", ") + output.name;
    std::fprintf(stderr, "klavion: unknown KLAVION_MIDI_OUT \"%s\" (valid: %s); using %s\n", wanted, valid.c_str(),
                 Outputs[0].name);
    return Outputs[0];
}

}  // namespace

SystemMidiOut::DeviceFactory MidiMapperFactory()
{
    // The environment is read at each open, not when the factory is made.
    return [] {
        const Output& output = ChosenOutput();
        std::string error;
        auto device = output.open(&error);
        if (!device)
            std::fprintf(stderr, "klavion: %s; running without sound\n", error.c_str());
        return device;
    };
}

}  // namespace klavion::platform
