/*
 * Turns stored texts into a window corner and port requests, and writes window choices back. On
 * reading, a value already given wins and the store fills only the gaps, labelling what it
 * supplies with its key. On saving, the entries of one choice go to the store in a single call, so
 * a port name and its destination change together.
 */
#include "app/settings.h"

#include <filesystem>

#include "app/window_position.h"

namespace klavion::app {

std::string Settings::Get(const char* key, const char* defaultText)
{
    return store_.GetSetting(SettingsApp, SettingsGroup, key, defaultText);
}

StoredPosition Settings::Position()
{
    // The default takes the same text round trip as a stored value, so only unreadable stored text
    // yields nullopt.
    return {ParsePositionText(Get(TopKey, PositionText(DefaultTop).c_str())),
            ParsePositionText(Get(LeftKey, PositionText(DefaultLeft).c_str()))};
}

bool Settings::SavePosition(float top, float left)
{
    return store_.SaveSetting(SettingsApp, SettingsGroup, TopKey, PositionText(top)) &&
           store_.SaveSetting(SettingsApp, SettingsGroup, LeftKey, PositionText(left));
}

OutputRequest Settings::RememberedOutput(const OutputTable& outputs, OutputRequest given)
{
    const Choice output{Get(MidiOutKey), std::string("remembered ") + MidiOutKey};
    const std::string& inEffect = given.output.value.empty() ? output.value : given.output.value;
    // Compares rows, not spellings: an empty or unknown name counts as the first row. With "jack"
    // given and "alsa" stored, the rows differ and the stored destination is left out.
    const bool sameOutput = &outputs.Effective(inEffect) == &outputs.Effective(output.value);
    if (given.output.value.empty() && !output.value.empty())
        given.output = output;
    if (given.connect.value.empty() && sameOutput)
        given.connect = {Get(MidiConnectKey), std::string("remembered ") + MidiConnectKey};
    // Not tied to the output: a remembered soundfont is filled in even when another output was
    // given.
    if (given.soundFont.value.empty())
        given.soundFont = {Get(SoundFontKey), std::string("remembered ") + SoundFontKey};
    return given;
}

InputRequest Settings::RememberedInput(InputRequest given)
{
    const Choice input{Get(MidiInKey), std::string("remembered ") + MidiInKey};
    // Compares the text itself, so a given name never matches an empty stored one.
    const bool sameInput = given.input.value.empty() || given.input.value == input.value;
    if (given.input.value.empty() && !input.value.empty())
        given.input = input;
    if (given.from.value.empty() && sameInput)
        given.from = {Get(MidiInFromKey), std::string("remembered ") + MidiInFromKey};
    return given;
}

bool Settings::RememberInput(const InputTable& inputs, const InputRequest& chosen)
{
    SettingsStore::Entries entries;
    if (inputs.Rows().size() > 1)
        entries.emplace_back(MidiInKey, chosen.input.value);
    entries.emplace_back(MidiInFromKey, chosen.from.value);
    return store_.SaveSettings(SettingsApp, SettingsGroup, entries);
}

bool Settings::Remember(const OutputTable& outputs, const OutputRequest& chosen)
{
    // A soundfont named relative to where the program was started would mean
    // another file at the next start.
    std::string soundFont = chosen.soundFont.value;
    if (!soundFont.empty()) {
        std::error_code error;
        // On failure the error code keeps this from throwing, and the name is saved as it was
        // given.
        const std::filesystem::path absolute = std::filesystem::absolute(soundFont, error);
        if (!error)
            soundFont = absolute.lexically_normal().string();
    }
    SettingsStore::Entries entries;
    // With a single row the key is not written, and whatever was stored under it stays.
    if (outputs.Rows().size() > 1)
        entries.emplace_back(MidiOutKey, chosen.output.value);
    entries.emplace_back(MidiConnectKey, chosen.connect.value);
    if (outputs.OffersSoundFonts())
        entries.emplace_back(SoundFontKey, soundFont);
    return store_.SaveSettings(SettingsApp, SettingsGroup, entries);
}

}  // namespace klavion::app
