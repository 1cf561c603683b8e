#pragma once
// The MIDI output in use: opened at the start from the command line, the
// environment and the remembered choice, and changed from the window's menu,
// which remembers the new choice. The window's thread only; an output chosen
// later closes the one before and opens on the worker's thread, and comes
// back to the window's thread through the worker.
#include <memory>
#include <string>
#include <vector>

#include "app/output_request.h"
#include "app/output_table.h"
#include "app/settings.h"
#include "app/worker.h"
#include "core/controls/midi_engine.h"
#include "core/midi/midi_out_port.h"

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
    // The engine whose port opened with Factory(), and the worker that
    // opens the outputs chosen later; the engine outlives this, the worker
    // ends before it goes. Choices switch the engine's output.
    void Attach(controls::MidiEngine& engine, Worker& worker)
    {
        engine_ = &engine;
        worker_ = &worker;
    }

    const OutputTable& Outputs() const { return outputs_; }
    const OutputRequest& Current() const { return request_; }
    // The output in effect.
    const OutputRow& CurrentOutput() const { return outputs_.Effective(request_.output.value); }

    // What runs on the window's thread once an output chosen with
    // ChooseOutput() is in use (once per choice, after the last switch
    // asked); the program lets the input follow it.
    void SetOutputChosen(Worker::Result chosen) { outputChosen_ = std::move(chosen); }

    // A choice made in the window: remembers it and switches, the output
    // before closing (releasing what it sounds) and the new one opening on
    // the worker's thread; the keys send nothing meanwhile, and the new
    // output first hears the channel's program and pan. An output of its
    // own kind keeps the soundfont; another output forgets the destination.
    // False when the choice applies but could not be remembered (the
    // settings cannot be written). Chosen while a switch is under way, it
    // switches again once that one is done, as asked by then.
    bool ChooseOutput(const std::string& output);
    bool ChooseDestination(const std::string& destination);  // empty: unconnected
    bool ChooseSoundFont(const std::string& file);
    // A switch is under way (the status then says nothing of the output).
    bool Switching() const { return switching_; }

    // Why nothing sounds, in a few words; empty when the output can sound.
    std::string Trouble() const;
    // The output in effect is open and can sound.
    bool InUse() const { return engine_ != nullptr && engine_->port.IsOpen() && Trouble().empty(); }
    // What the window says first: why nothing sounds ("No sound: ..."),
    // else what became of the output since it opened (its port process
    // ended and was started again), else how the last open differed from
    // what was asked (a remembered device that has gone); empty when all is
    // as asked.
    std::string StatusLine() const;

private:
    struct Opened;
    std::unique_ptr<midi::MidiOutput> Open();
    bool Apply(OutputRequest request, Worker::Result switched = {});
    void Switch();
    void Install(Opened opened);

    controls::MidiEngine* engine_ = nullptr;
    Worker* worker_ = nullptr;
    Settings& settings_;
    const OutputTable& outputs_;
    OutputRequest request_;
    std::string openTrouble_;
    std::string openNotice_;
    bool switching_ = false;
    bool switchAgain_ = false;  // chosen again while switching
    Worker::Result outputChosen_;
    // What runs once the switches asked for are done.
    std::vector<Worker::Result> afterSwitch_;
};

}  // namespace klavion::app
