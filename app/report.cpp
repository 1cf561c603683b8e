#include "app/report.h"

#include <cstdio>
#include <string>

namespace klavion::app {

void Report(std::string_view what)
{
    // One call, so that lines from several threads never interleave.
    const std::string line = "klavion: " + std::string(what) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace klavion::app
