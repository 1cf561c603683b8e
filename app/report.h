#pragma once
// The program's one-line reports to whoever started it: "klavion: <what>"
// on standard error, one write per line, from any thread.
#include <string_view>

namespace klavion::app {

void Report(std::string_view what);

}  // namespace klavion::app
