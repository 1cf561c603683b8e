#pragma once
// What the engine's tests share: the recording output, the window and
// settings kept in memory, and the names of the messages they expect.
#include "core/controls/midi_engine.h"
#include "core/midi/midi_message.h"
#include "tests/fake_window.h"
#include "tests/recording_output.h"

namespace klavion::test {

using controls::Control;
using midi::ControlChange;
using midi::NoteOn;
using midi::PanController;
using midi::ProgramChange;

}  // namespace klavion::test
