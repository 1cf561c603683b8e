#include "mainwindow/remembered_output.h"

#include "mainwindow/window_position.h"

namespace klavion::mainwindow {

namespace {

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
    return settings.SaveSetting(SettingsAppName, SettingsSection, MidiOutKey, chosen.output.value) &&
           settings.SaveSetting(SettingsAppName, SettingsSection, MidiConnectKey, chosen.connect.value) &&
           settings.SaveSetting(SettingsAppName, SettingsSection, SoundFontKey, chosen.soundFont.value);
}

}  // namespace klavion::mainwindow
