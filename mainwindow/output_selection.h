#pragma once
// The MIDI output in use: opened at the start from the command line, the
// environment and the remembered choice, and changed from the window's menu,
// which remembers the new choice.
#include <string>

#include "controls/midi_engine.h"
#include "desktop/settings_store.h"
#include "midi/midi_out_port.h"
#include "outputs/output_choice.h"

namespace klavion::mainwindow {

class OutputSelection {
public:
    // `initial` is what the start-up opens; `settings` outlives this.
    OutputSelection(desktop::SettingsStore& settings, outputs::OutputRequest initial)
        : settings_(settings), request_(std::move(initial)) {}
    OutputSelection(const OutputSelection&) = delete;
    OutputSelection& operator=(const OutputSelection&) = delete;

    // What the port's start-up open calls.
    midi::MidiOutPort::OutputFactory Factory();
    // The engine whose port opened with Factory(); it outlives this. Choices
    // switch its output.
    void Attach(controls::MidiEngine& engine) { engine_ = &engine; }

    const outputs::OutputRequest& Current() const { return request_; }
    // The output in effect: "synth", "jack", "alsa" or "none".
    std::string CurrentOutput() const;

    // A choice made in the window: switches at once and remembers it. An
    // output of its own kind keeps the soundfont; another output forgets
    // the destination. False when the choice applies but could not be
    // remembered (the settings file cannot be written).
    bool ChooseOutput(const std::string& output);
    bool ChooseDestination(const std::string& port);  // empty: no connection
    bool ChooseSoundFont(const std::string& file);

    // Why nothing sounds, in a few words for the window; empty when the
    // output can sound.
    std::string Trouble() const;

private:
    bool Apply(outputs::OutputRequest request);

    controls::MidiEngine* engine_ = nullptr;
    desktop::SettingsStore& settings_;
    outputs::OutputRequest request_;
    std::string openTrouble_;
};

}  // namespace klavion::mainwindow
