#pragma once
// The MIDI input in use: opened once the output has, from the command line,
// the environment and the remembered choice, and changed from the window's
// menu, which remembers the new choice. An input that is not named follows
// the output in effect when it opens (input_table.h). The window's thread
// only.
#include <memory>
#include <string>

#include "app/input_table.h"
#include "app/output_selection.h"
#include "app/settings.h"
#include "midi/input_through.h"
#include "midi/midi_input.h"

namespace klavion::app {

class InputSelection {
public:
    // `settings`, `inputs`, `outputs` and `through` outlive this; `outputs`
    // says which output is in effect.
    InputSelection(Settings& settings, const InputTable& inputs, const OutputSelection& outputs,
                   InputRequest initial, midi::InputThrough& through)
        : settings_(settings), inputs_(inputs), outputs_(outputs), through_(through), request_(std::move(initial))
    {
    }
    InputSelection(const InputSelection&) = delete;
    InputSelection& operator=(const InputSelection&) = delete;
    // Closes the input: what came in and sounds ends.
    ~InputSelection() { Close(); }

    // Opens the input asked for. An unknown name is said in one line, and
    // the input the output suggests opens instead; why one cannot open is
    // said in one line too, unless nobody named it.
    void Open();
    void Close();

    const InputTable& Inputs() const { return inputs_; }
    const InputRequest& Current() const { return request_; }
    // The input in effect: the one open, or the one that would open.
    const InputRow& CurrentInput() const;

    // The output in effect has changed: an input nobody named, once open,
    // follows it when it stands for another input now; a named one stays.
    void FollowOutput();

    // A choice made in the window: switches at once and remembers it.
    // Another input forgets the source. False when the choice applies but
    // could not be remembered.
    bool ChooseInput(const std::string& input);
    bool ChooseSource(const std::string& source);  // empty: unconnected

    // Why nothing comes in, or how the open differed from what was asked;
    // empty when all is as asked.
    std::string StatusLine() const;

private:
    bool Apply(InputRequest request);

    Settings& settings_;
    const InputTable& inputs_;
    const OutputSelection& outputs_;
    midi::InputThrough& through_;
    InputRequest request_;
    const InputRow* opened_ = nullptr;  // the row of the input open
    std::unique_ptr<midi::MidiInput> input_;
    std::string openTrouble_;
    std::string openNotice_;
};

}  // namespace klavion::app
