#pragma once
// The Qt application the program's window shows in, made as the desktop
// needs it: the environment the ports' libraries and Qt read set first, then
// the application object, then what it serves the window with (screen
// readers' view, the design's fonts, key repeat that tells a held key).
#include <QApplication>

#include <memory>

#include "app/port_tables.h"

namespace klavion::qt {

// Once, on the thread that will be the window's, before any other thread
// starts. Null, with why on stderr, when no display can be reached: Qt would
// abort. `argc` and `argv` outlive what it gives.
std::unique_ptr<QApplication> OpenDesktop(int& argc, char** argv, const app::PortTables& ports);

}  // namespace klavion::qt
