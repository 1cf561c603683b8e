#pragma once
// The MIDI output in use: opened at the start from the command line, the
// environment and the remembered choice, and changed from the window's menu,
// which remembers the new choice.
#include <functional>
#include <memory>
#include <string>

#include "app/output_request.h"
#include "app/output_table.h"
#include "app/settings.h"
#include "controls/midi_engine.h"
#include "midi/midi_out_port.h"

namespace klavion::app {

class OutputSelection {
public:
    // Opens what a request names; null when nothing opened, with why in
    // `trouble` (emptied when it opened).
    using Opener = std::function<std::unique_ptr<midi::MidiOutput>(const OutputRequest& request, std::string* trouble)>;

    // `initial` is what the start-up opens; `settings` outlives this.
    OutputSelection(Settings& settings, Opener open, OutputRequest initial)
        : settings_(settings), open_(std::move(open)), request_(std::move(initial)) {}
    OutputSelection(const OutputSelection&) = delete;
    OutputSelection& operator=(const OutputSelection&) = delete;

    // What the port's start-up open calls.
    midi::MidiOutPort::OutputFactory Factory();
    // The engine whose port opened with Factory(); it outlives this. Choices
    // switch its output.
    void Attach(controls::MidiEngine& engine) { engine_ = &engine; }

    const OutputRequest& Current() const { return request_; }
    // The output in effect.
    const OutputKind& CurrentOutput() const { return EffectiveOutput(request_.output.value); }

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
    // The same as the window says it ("No sound: ..."); empty when the
    // output can sound.
    std::string NoSoundLine() const;

private:
    bool Apply(OutputRequest request);

    controls::MidiEngine* engine_ = nullptr;
    Settings& settings_;
    Opener open_;
    OutputRequest request_;
    std::string openTrouble_;
};

}  // namespace klavion::app
