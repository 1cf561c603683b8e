#pragma once
// The program as every front-end runs it: the settings, the output
// selection and the MIDI engine, put together once. A front-end's main()
// builds its platform's services (the settings store, the table of
// outputs), hands them in, and shows a window over what this owns; the
// window's load and exit run the start-up and exit sequences over it.
#include "app/output_selection.h"
#include "app/output_table.h"
#include "app/settings.h"
#include "app/settings_store.h"
#include "controls/midi_engine.h"

namespace klavion::app {

class Program {
public:
    // `store` and `outputs` outlive this. `given` is what the command line
    // asked; the environment, then the remembered choice, fill in the rest.
    // Call once the outputs' environment is prepared.
    Program(SettingsStore& store, const OutputTable& outputs, const OutputRequest& given);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Settings& settings() { return settings_; }
    OutputSelection& selection() { return selection_; }
    controls::MidiEngine& engine() { return engine_; }

    // What the window says first (its menu's first line, its banner's tip):
    // why nothing sounds, or how the output differs from the one asked for.
    std::string StatusLine() const { return selection_.StatusLine(); }

    // The window has drawn its first frame: an output held back may start.
    void FirstFrameDrawn() const { outputs_.ReleaseStart(); }
    // What main() returns with `status`; ends at once, without the
    // libraries' teardown, when a dropped output still finishes its start.
    int Finish(int status) const;

private:
    const OutputTable& outputs_;
    Settings settings_;
    OutputSelection selection_;
    controls::MidiEngine engine_;
};

}  // namespace klavion::app
