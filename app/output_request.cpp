/*
 * Fills the choices left empty from environment variables, each on its own, so one request can mix
 * both origins.
 */
#include "app/output_request.h"

#include <cstdlib>

namespace klavion::app {

namespace {

void FromEnvironment(Choice& choice, const char* variable)
{
    if (!choice.value.empty())
        return;
    // A variable set to nothing counts as unset; KLAVION_MIDI_OUT=jack gives the value "jack" with
    // the source "KLAVION_MIDI_OUT".
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
        choice = {value, variable};
}

}  // namespace

OutputRequest WithEnvironment(OutputRequest given)
{
    FromEnvironment(given.output, "KLAVION_MIDI_OUT");
    FromEnvironment(given.connect, "KLAVION_MIDI_CONNECT");
    FromEnvironment(given.soundFont, "KLAVION_SOUNDFONT");
    return given;
}

InputRequest InputWithEnvironment(InputRequest given)
{
    FromEnvironment(given.input, "KLAVION_MIDI_IN");
    FromEnvironment(given.from, "KLAVION_MIDI_IN_FROM");
    return given;
}

}  // namespace klavion::app
