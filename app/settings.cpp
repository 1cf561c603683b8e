#include "app/settings.h"

#include <filesystem>

#include "app/output_table.h"
#include "app/window_position.h"

namespace klavion::app {

std::string Settings::Get(const char* key, const char* defaultText)
{
    return store_.GetSetting(SettingsApp, SettingsGroup, key, defaultText);
}

StoredPosition Settings::Position()
{
    return {ParsePositionText(Get(TopKey, PositionText(DefaultTop).c_str())),
            ParsePositionText(Get(LeftKey, PositionText(DefaultLeft).c_str()))};
}

bool Settings::SavePosition(float top, float left)
{
    return store_.SaveSetting(SettingsApp, SettingsGroup, TopKey, PositionText(top)) &&
           store_.SaveSetting(SettingsApp, SettingsGroup, LeftKey, PositionText(left));
}

OutputRequest Settings::RememberedOutput(OutputRequest given)
{
    const Choice output{Get(MidiOutKey), std::string("remembered ") + MidiOutKey};
    const std::string& inEffect = given.output.value.empty() ? output.value : given.output.value;
    const bool sameOutput = &EffectiveOutput(inEffect) == &EffectiveOutput(output.value);
    if (given.output.value.empty() && !output.value.empty())
        given.output = output;
    if (given.connect.value.empty() && sameOutput)
        given.connect = {Get(MidiConnectKey), std::string("remembered ") + MidiConnectKey};
    if (given.soundFont.value.empty())
        given.soundFont = {Get(SoundFontKey), std::string("remembered ") + SoundFontKey};
    return given;
}

bool Settings::Remember(const OutputRequest& chosen)
{
    // A soundfont named relative to where the program was started would mean
    // another file at the next start.
    std::string soundFont = chosen.soundFont.value;
    if (!soundFont.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(soundFont, error);
        if (!error)
            soundFont = absolute.lexically_normal().string();
    }
    return store_.SaveSettings(SettingsApp, SettingsGroup,
                               {{MidiOutKey, chosen.output.value},
                                {MidiConnectKey, chosen.connect.value},
                                {SoundFontKey, soundFont}});
}

}  // namespace klavion::app
