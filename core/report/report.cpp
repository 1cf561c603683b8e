#include "core/report/report.h"

#include <cstdio>
#include <string>

namespace klavion::report {

void Line(std::string_view what)
{
    // One call, so that lines from several threads never interleave.
    const std::string line = "klavion: " + std::string(what) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    // Windows' C library buffers stderr when it is a file or a pipe: the
    // line is said now, not when the program ends.
    std::fflush(stderr);
}

}  // namespace klavion::report
