#pragma once
// The MIDI input in use: opened once the output has, from the command line,
// the environment and the remembered choice, and changed from the window's
// menu, which remembers the new choice. An input that is not named follows
// the output in effect when it opens (input_table.h). The window's thread
// only; the opening itself (which may start a process and wait for a sound
// server) runs on the worker's thread, one at a time, and its result comes
// back to the window's thread through the worker.
#include <memory>
#include <string>

#include "app/input_table.h"
#include "app/output_selection.h"
#include "app/settings.h"
#include "app/worker.h"
#include "core/midi/input_through.h"
#include "core/midi/midi_input.h"

namespace klavion::app {

class InputSelection {
public:
    // `settings`, `inputs`, `outputs` and `through` outlive this; `outputs`
    // says which output is in effect. `worker` opens the inputs; it ends
    // before this goes, so that no result of an open reaches this after.
    InputSelection(Settings& settings, const InputTable& inputs, const OutputSelection& outputs,
                   InputRequest initial, midi::InputThrough& through, Worker& worker)
        : settings_(settings), inputs_(inputs), outputs_(outputs), through_(through), worker_(worker),
          request_(std::move(initial))
    {
    }
    InputSelection(const InputSelection&) = delete;
    InputSelection& operator=(const InputSelection&) = delete;
    // Closes the input: what came in and sounds ends.
    ~InputSelection() { Close(); }

    // Opens the input asked for, on the worker's thread: the input before
    // closes there first. An unknown name is said in one line, and the input
    // the output suggests opens instead; why one cannot open is said in one
    // line too, unless nobody named it. Asked while an open is under way, it
    // opens again once that one is done, as asked by then.
    void Open();
    // Closes the input open now, here.
    void Close();
    // An open is under way (the status then says nothing of the input).
    bool Opening() const { return opening_; }
    // The input in effect is open and can take what comes in.
    bool InUse() const { return input_ != nullptr && input_->Trouble().empty(); }

    const InputTable& Inputs() const { return inputs_; }
    const InputRequest& Current() const { return request_; }
    // The input in effect: the one open, or the one that would open.
    const InputRow& CurrentInput() const;
    // The row of the input open (or that failed to); null before the first
    // open and while one is under way.
    const InputRow* OpenRow() const { return opened_; }

    // The output in effect has changed: an input nobody named, once open (or
    // opening), follows it when it stands for another input now; a named one
    // stays. Which input it stands for is found on the worker's thread too.
    void FollowOutput();

    // A choice made in the window: remembers it and switches (Open()).
    // Another input forgets the source. False when the choice applies but
    // could not be remembered.
    bool ChooseInput(const std::string& input);
    bool ChooseSource(const std::string& source);  // empty: unconnected

    // Why nothing comes in, or how the open differed from what was asked;
    // empty when all is as asked.
    std::string StatusLine() const;

private:
    // What an open on the worker's thread is given, and gives back.
    struct OpenOrder;
    struct Opened;
    static void OpenOnWorker(OpenOrder& order, Opened& opened);
    // Starts an open on the worker; with `onlyAnother`, the input open now
    // stays when the output's still stands for it.
    void StartOpen(bool onlyAnother);
    void Install(Opened opened);
    bool Apply(InputRequest request);

    Settings& settings_;
    const InputTable& inputs_;
    const OutputSelection& outputs_;
    midi::InputThrough& through_;
    Worker& worker_;
    InputRequest request_;
    const InputRow* opened_ = nullptr;  // the row of the input open
    // Null while an open is under way: the worker's thread has it then.
    std::unique_ptr<midi::MidiInput> input_;
    std::string openTrouble_;
    std::string openNotice_;
    bool opening_ = false;
    // Asked while opening: open again once done (only if another input,
    // when only the output changed).
    bool openAgain_ = false;
    bool againOnlyAnother_ = true;
};

}  // namespace klavion::app
