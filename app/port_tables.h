#pragma once
// What a platform's ports room gives the program: its MIDI outputs and its
// MIDI inputs, as tables of rows, and what its outputs ask of the start and
// the finish. A front-end's main() hands them over
// whole, and names neither.
#include "app/input_table.h"
#include "app/output_request.h"
#include "app/output_table.h"
#include "app/start_hooks.h"

namespace klavion::app {

struct PortTables {
    const OutputTable& outputs;
    const InputTable& inputs;
    const StartHooks& start = NoStartHooks();

    // Once, before any thread starts: what the ports' libraries need of the
    // environment.
    void PrepareEnvironment() const { start.PrepareEnvironment(); }
};

// What the command line asked of the output and the input; empty choices
// leave them to the environment, then to the remembered ones.
struct PortRequest {
    OutputRequest output;
    InputRequest input;
};

}  // namespace klavion::app
