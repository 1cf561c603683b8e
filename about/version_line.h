#pragma once
#include <string>

namespace klavion::about {

// Title and version as the program's version information states them.
struct ProgramIdentity {
    std::string title;
    int major;
    int minor;
    int revision;
};

ProgramIdentity ThisProgram();

// "Title major.minor", with " (Build NNN)" when the revision is not 0: at
// least three digits, leading zeros added.
std::string VersionLine(const ProgramIdentity& program);

}  // namespace klavion::about
