#pragma once
// The MIDI output in use: opened at the start from the command line, the
// environment and the remembered choice, and changed from the window's menu,
// which remembers the new choice.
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
    // `initial` is what the start-up opens; `settings` and `outputs` outlive
    // this.
    OutputSelection(Settings& settings, const OutputTable& outputs, OutputRequest initial)
        : settings_(settings), outputs_(outputs), request_(std::move(initial)) {}
    OutputSelection(const OutputSelection&) = delete;
    OutputSelection& operator=(const OutputSelection&) = delete;

    // What the port's start-up open calls.
    midi::MidiOutPort::OutputFactory Factory();
    // The engine whose port opened with Factory(); it outlives this. Choices
    // switch its output.
    void Attach(controls::MidiEngine& engine) { engine_ = &engine; }

    const OutputTable& Outputs() const { return outputs_; }
    const OutputRequest& Current() const { return request_; }
    // The output in effect.
    const OutputRow& CurrentOutput() const { return outputs_.Effective(request_.output.value); }

    // A choice made in the window: switches at once and remembers it. An
    // output of its own kind keeps the soundfont; another output forgets
    // the destination. False when the choice applies but could not be
    // remembered (the settings cannot be written).
    bool ChooseOutput(const std::string& output);
    bool ChooseDestination(const std::string& destination);  // empty: unconnected
    bool ChooseSoundFont(const std::string& file);

    // Why nothing sounds, in a few words; empty when the output can sound.
    std::string Trouble() const;
    // What the window says first: why nothing sounds ("No sound: ..."),
    // else what became of the output since it opened (its port process
    // ended and was started again), else how the last open differed from
    // what was asked (a remembered device that has gone); empty when all is
    // as asked.
    std::string StatusLine() const;

private:
    std::unique_ptr<midi::MidiOutput> Open();
    bool Apply(OutputRequest request);

    controls::MidiEngine* engine_ = nullptr;
    Settings& settings_;
    const OutputTable& outputs_;
    OutputRequest request_;
    std::string openTrouble_;
    std::string openNotice_;
};

}  // namespace klavion::app
