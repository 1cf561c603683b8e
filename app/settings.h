#pragma once
// The program's settings: where the window stood and the output and input
// chosen in the window, kept by a SettingsStore under application "Korvath", group
// "Velmora". The keys and the defaults are named here and nowhere else.
#include <optional>

#include "app/input_table.h"
#include "app/output_request.h"
#include "app/output_table.h"
#include "app/settings_store.h"

namespace klavion::app {

inline constexpr const char* SettingsApp = "Korvath";
inline constexpr const char* SettingsGroup = "Velmora";

// The keys under the group.
inline constexpr const char* TopKey = "Top";
inline constexpr const char* LeftKey = "Left";
inline constexpr const char* MidiOutKey = "MidiOut";
inline constexpr const char* MidiConnectKey = "MidiConnect";
inline constexpr const char* SoundFontKey = "SoundFont";
inline constexpr const char* MidiInKey = "MidiIn";
inline constexpr const char* MidiInFromKey = "MidiInFrom";

// The outer window's corner, in twips, when nothing is stored.
constexpr float DefaultTop = 900;
constexpr float DefaultLeft = 600;

// A stored corner; a coordinate whose text is not a number is nullopt.
struct StoredPosition {
    std::optional<float> top;
    std::optional<float> left;
};

class Settings {
public:
    // `store` outlives this.
    explicit Settings(SettingsStore& store) : store_(store) {}

    // The remembered corner, the defaults where nothing is stored.
    StoredPosition Position();
    // Saves "Top", then "Left"; a failed save skips the rest (the store says
    // why). False when something could not be saved.
    bool SavePosition(float top, float left);

    // `given` (command line, then environment) where it has values, else
    // what was remembered. A remembered destination belongs to the
    // remembered output: it is used only when that output is the one in
    // effect among `outputs`.
    OutputRequest RememberedOutput(const OutputTable& outputs, OutputRequest given);
    // Saves a choice made in the window, its keys at once: "MidiConnect",
    // and "MidiOut" and "SoundFont" where `outputs` offers a choice of them.
    // False when it could not be written.
    bool Remember(const OutputTable& outputs, const OutputRequest& chosen);

    // The same for the input: `given` where it has values, else what was
    // remembered; the remembered source only with the remembered input.
    InputRequest RememberedInput(InputRequest given);
    // Saves an input chosen in the window: "MidiInFrom", and "MidiIn" where
    // `inputs` offers a choice of them, at once. False when it could not be
    // written.
    bool RememberInput(const InputTable& inputs, const InputRequest& chosen);

private:
    std::string Get(const char* key, const char* defaultText = "");

    SettingsStore& store_;
};

}  // namespace klavion::app
