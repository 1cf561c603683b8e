#pragma once
// The main window as the program builds it, over a recording output and
// settings kept in memory.
#include "frontends/qt/mainwindow/piano_window.h"
#include "tests/fixtures.h"

namespace klavion::test {

struct WindowParts {
    OutputRecord out;
    controls::MidiEngine engine{out.Factory()};
    MemorySettings settings;
    mainwindow::PianoWindow window{engine, settings};
};

}  // namespace klavion::test
