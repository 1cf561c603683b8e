/*
 * Turns an output's name into a row of function pointers and calls through that row, so opening an
 * output, asking why it cannot open and listing its destinations all share one lookup. Small
 * adapters give the differing open and query functions the same signatures. The rows are matched
 * by position to the application's own table, which supplies the names and the default.
 */
#include "outputs/output_choice.h"

#include <iterator>

#include "app/output_table.h"
#include "app/report.h"

#include "outputs/alsa_midi_output.h"
#include "outputs/fluid_synth_output.h"
#include "outputs/jack_midi_output.h"
#include "outputs/null_output.h"
#include "outputs/soundfont_location.h"

namespace klavion::outputs {

namespace {

std::unique_ptr<midi::MidiOutput> OpenBuiltInSynth(const app::OutputRequest& request, std::string* error)
{
    const std::string soundFont = FindSoundFont(request.soundFont, error);
    if (soundFont.empty())
        return nullptr;
    return FluidSynthOutput::Create({soundFont}, error);
}

// Runs the same search as the opening does and keeps only its error text, so no synthesizer is
// created to answer.
std::string SoundFontMissing(const app::Choice& soundFont)
{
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
std::vector<std::string> NoPorts() { return {}; }

// What each output of the application's table does here, in the table's
// order.
struct Output {
    std::unique_ptr<midi::MidiOutput> (*open)(const app::OutputRequest& request, std::string* error);
    std::string (*whyUnavailable)(const app::Choice& soundFont);
    std::vector<std::string> (*destinations)();
};

// The order must follow app::OutputKinds: the assertion below checks only the count, so two
// swapped rows would still compile and open the wrong output.
constexpr Output Outputs[] = {
    {OpenBuiltInSynth, SoundFontMissing, NoPorts},
    {OpenJackPort, JackUnreachable, JackDestinations},
    {OpenAlsaPort, AlsaUnreachable, AlsaDestinations},
    {OpenNothing, AlwaysThere, NoPorts},
};
static_assert(std::size(Outputs) == app::OutputKindCount, "one entry for each output the application offers");

const Output* Find(std::string_view name)
{
    const app::OutputKind* kind = app::FindOutput(name);
    // The entry's distance from the start of the application's table is the row here: its second
    // entry gives 1, the row of OpenJackPort.
    return kind != nullptr ? &Outputs[kind - app::OutputKinds] : nullptr;
}

const Output& ChosenOutput(const app::Choice& wanted)
{
    // An empty name is no mistake, only no choice, and is not reported.
    if (!wanted.value.empty() && !app::IsOutputName(wanted.value))
        app::Report("unknown " + wanted.source + " \"" + wanted.value + "\" (valid: " + app::OutputNames() +
                    "); using " + app::DefaultOutput.name);
    // Dereferenced unchecked, so EffectiveOutput must give a name that FindOutput knows.
    return *Find(app::EffectiveOutput(wanted.value).name);
}

}  // namespace

std::string WhyUnavailable(std::string_view output, const app::Choice& soundFont)
{
    const Output* found = Find(output);
    return found != nullptr ? found->whyUnavailable(soundFont) : "unknown output";
}

std::vector<std::string> Destinations(std::string_view output)
{
    const Output* found = Find(output);
    return found != nullptr ? found->destinations() : std::vector<std::string>{};
}

std::unique_ptr<midi::MidiOutput> OpenChosenOutput(const app::OutputRequest& request, std::string* trouble)
{
    const Output& output = ChosenOutput(request.output);
    std::string error;
    auto opened = output.open(request, &error);
    // An error beside an opened output is only a notice, such as a JACK destination not found: it
    // is reported below, but the caller's trouble stays empty because the output did open.
    if (trouble != nullptr)
        *trouble = opened ? "" : error;
    if (!opened)
        app::Report(error + "; running without sound");
    else if (!error.empty())
        app::Report(error);
    return opened;
}

}  // namespace klavion::outputs
