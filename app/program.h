#pragma once
// The program as every front-end runs it: the settings, the output
// selection, the MIDI engine, and the MIDI input with its pass-through to
// the output, put together once, and run from start to finish the same way
// on every front-end. A front-end's main() builds its platform's services
// (the settings store, the ports' tables), hands them in, makes its window
// over what this owns, and calls Run().
#include <functional>

#include "app/input_selection.h"
#include "app/input_table.h"
#include "app/output_menu.h"
#include "app/output_selection.h"
#include "app/output_table.h"
#include "app/port_tables.h"
#include "app/program_window.h"
#include "app/settings.h"
#include "app/settings_store.h"
#include "app/start_hooks.h"
#include "app/worker.h"
#include "core/controls/midi_engine.h"
#include "core/midi/input_through.h"

namespace klavion::app {

class Program {
public:
    // `store` and the tables outlive this. `given` is what the command line
    // asked; the environment, then the remembered choice, fill in the rest.
    // Make it once the ports' environment is prepared.
    Program(SettingsStore& store, const PortTables& ports, const PortRequest& given = {})
        : Program(store, ports.outputs, given.output, ports.inputs, given.input, ports.start)
    {
    }
    // The same with the tables one by one: a program without inputs takes
    // NoInputs(), one whose outputs all start at once NoStartHooks().
    Program(SettingsStore& store, const OutputTable& outputs, const OutputRequest& given,
            const InputTable& inputs = NoInputs(), const InputRequest& givenInput = {},
            const StartHooks& start = NoStartHooks());
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program from start to finish over `window`, made over this: the
    // window's load opens the output; the window shows, and once it has
    // drawn, an output held back starts and the input opens; the window's
    // loop runs until its exit sequence ends it; then the finish (Finish()).
    // What main() returns.
    int Run(ProgramWindow& window);

    Settings& settings() { return settings_; }
    OutputSelection& selection() { return selection_; }
    controls::MidiEngine& engine() { return engine_; }
    InputSelection& inputs() { return inputs_; }
    // What comes in on the input, for the window's keys.
    midi::InputThrough& through() { return through_; }
    // What opens in the background (the MIDI input, an output chosen in
    // the menu): the window gives it a wake that posts to the window's thread, which then calls Deliver()
    // and draws again what the status says.
    Worker& worker() { return worker_; }

    // Starts opening the MIDI input once the output has opened (an input
    // that is not named follows it, and follows it again whenever another
    // output is chosen); later calls do nothing. Run() calls it once the
    // window has drawn its first frame, or shortly after showing it,
    // whichever comes first. The open itself, which may start the JACK port
    // process and wait for its client, runs on the worker's thread.
    void OpenInput();

    // What the window says first (its menu's first line, its banner's tip):
    // why nothing sounds, or how the output differs from the one asked for;
    // failing that, why the input takes nothing.
    std::string StatusLine() const
    {
        std::string line = selection_.StatusLine();
        return line.empty() ? inputs_.StatusLine() : line;
    }
    // The menu, with what it asks of the systems asked here and now.
    OutputMenu Menu() { return MenuOf(selection_, &inputs_); }
    // The window's thread: asks the systems on the worker's thread, then
    // hands `show` the menu on the window's thread (once the worker has
    // woken it), after any open asked before. Asked again meanwhile, the
    // menu goes to the later `show`, once.
    void RequestMenu(std::function<void(const OutputMenu&)> show);

    // The window has drawn its first frame: an output held back may start.
    void FirstFrameDrawn() const { start_.ReleaseStart(); }
    // What main() returns with `status`; ends at once, without the
    // libraries' teardown, when a dropped output still finishes its start.
    int Finish(int status) const;

private:
    const StartHooks& start_;
    // Made first and gone last: the input's thread and the output both
    // reach it until they have gone.
    midi::InputThrough through_;
    Settings settings_;
    OutputSelection selection_;
    controls::MidiEngine engine_;
    // Closed first, while the output it passes on to is still there.
    InputSelection inputs_;
    bool inputOpened_ = false;
    // Who gets the menu being gathered; empty: none is.
    std::function<void(const OutputMenu&)> showMenu_;
    // Ended before all else: an open under way finishes (bounded by its own
    // timeouts) and what it opened closes while the output is still there,
    // and no result reaches the selections once they go.
    Worker worker_;
};

}  // namespace klavion::app
