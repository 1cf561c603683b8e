#pragma once
// The program's one-line reports to whoever started it: "klavion: <what>"
// on standard error, one write per line, from any thread. In the core, a
// library of its own, so that the JACK port process (a program of its own)
// reports the same way without the application's room.
#include <string_view>

namespace klavion::report {

void Line(std::string_view what);

}  // namespace klavion::report
