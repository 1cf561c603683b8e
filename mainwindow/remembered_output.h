#pragma once
// The output chosen in the window, remembered in the settings file beside the
// window position: keys "MidiOut", "MidiConnect" and "SoundFont".
#include "desktop/settings_store.h"
#include "outputs/output_choice.h"

namespace klavion::mainwindow {

inline constexpr const char* MidiOutKey = "MidiOut";
inline constexpr const char* MidiConnectKey = "MidiConnect";
inline constexpr const char* SoundFontKey = "SoundFont";

// `given` (command line, then environment) where it has values, else what
// the settings file remembers. A remembered destination belongs to the
// remembered output: it is used only when that output is the one in effect.
outputs::OutputRequest WithRemembered(outputs::OutputRequest given, desktop::SettingsStore& settings);

// Saves a choice made in the window; false when it could not be written.
bool Remember(const outputs::OutputRequest& chosen, desktop::SettingsStore& settings);

}  // namespace klavion::mainwindow
