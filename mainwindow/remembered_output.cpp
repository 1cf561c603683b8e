/*
 * Fills the gaps in an output request from the settings store, and writes a chosen request back
 * under the same three keys, so one run's choice becomes the next run's default.
 */
#include "mainwindow/remembered_output.h"

#include <filesystem>

#include "mainwindow/window_position.h"

namespace klavion::mainwindow {

namespace {

// The default is "", so a key never saved reads the same as one saved empty.
outputs::Choice Stored(desktop::SettingsStore& settings, const char* key)
{
    return {settings.GetSetting(SettingsAppName, SettingsSection, key, ""), std::string("remembered ") + key};
}

// What an empty output name means.
std::string Effective(const std::string& output) { return output.empty() ? "synth" : output; }

}  // namespace

outputs::OutputRequest WithRemembered(outputs::OutputRequest given, desktop::SettingsStore& settings)
{
    const outputs::Choice output = Stored(settings, MidiOutKey);
    // Empty counts as "synth" on both sides: a given "synth" matches an empty stored output, while
    // any other given name does not and leaves the destination empty.
    const bool sameOutput = Effective(given.output.value.empty() ? output.value : given.output.value) ==
                            Effective(output.value);
    if (given.output.value.empty() && !output.value.empty())
        given.output = output;
    if (given.connect.value.empty() && sameOutput)
        given.connect = Stored(settings, MidiConnectKey);
    if (given.soundFont.value.empty())
        given.soundFont = Stored(settings, SoundFontKey);
    return given;
}

bool Remember(const outputs::OutputRequest& chosen, desktop::SettingsStore& settings)
{
    // A soundfont named relative to where the program was started would mean
    // another file at the next start.
    std::string soundFont = chosen.soundFont.value;
    if (!soundFont.empty()) {
        std::error_code error;
        // The error_code form does not throw; on failure the name is saved as given. Normalizing
        // works on the text alone: "../b.sf2" from /home/a becomes /home/b.sf2.
        const std::filesystem::path absolute = std::filesystem::absolute(soundFont, error);
        if (!error)
            soundFont = absolute.lexically_normal().string();
    }
    return settings.SaveSettings(SettingsAppName, SettingsSection,
                                 {{MidiOutKey, chosen.output.value},
                                  {MidiConnectKey, chosen.connect.value},
                                  {SoundFontKey, soundFont}});
}

}  // namespace klavion::mainwindow
