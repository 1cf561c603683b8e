/*
 * Turns the build's version macros into an identity record or a plain number, and a given record
 * into a display line.
 */
#include "app/version_line.h"

#include <cstdio>

namespace klavion::app {

ProgramIdentity ThisProgram()
{
    return {"Klavion Synthesizer", KLAVION_VERSION_MAJOR, KLAVION_VERSION_MINOR, KLAVION_VERSION_PATCH};
}

std::string VersionNumber()
{
    return KLAVION_VERSION;
}

std::string VersionLine(const ProgramIdentity& program)
{
    std::string line = program.title + " " + std::to_string(program.major) + "." + std::to_string(program.minor);
    if (program.revision != 0) {
        // The longest int, sign included, needs 20 characters plus the terminator.
        char build[32];
        std::snprintf(build, sizeof build, " (Build %03d)", program.revision);
        line += build;
    }
    return line;
}

}  // namespace klavion::app
