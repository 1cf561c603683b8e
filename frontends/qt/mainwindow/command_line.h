#pragma once
// The program's command line:
//   klavion [--output synth|jack|alsa|none] [--connect PORT] [--soundfont FILE]
//           [--input jack|alsa|none] [--input-from PORT] [--help] [--version]
// Qt's own options (-platform, -display, -style and the like) are accepted
// and left to Qt.
#include <optional>

#include "app/port_tables.h"

namespace klavion::mainwindow {

struct CommandLine {
    // Set when the program ends here without a window: 0 after --help or
    // --version (printed on standard output), 2 after an unknown option or a
    // bad value (one line and the usage on standard error).
    std::optional<int> exitCode;
    // What the command line chose; the environment fills in the rest later.
    app::PortRequest asked;
};

// Reads the arguments before any window or display is needed; --output
// names one of the ports' outputs, --input one of their inputs.
CommandLine ReadCommandLine(int argc, char** argv, const app::PortTables& ports);

}  // namespace klavion::mainwindow
