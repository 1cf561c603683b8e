#pragma once
#include <string>

namespace klavion::app {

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

// What --version prints after the program's name: "major.minor", with
// ".revision" when there is one.
std::string VersionNumber();

}  // namespace klavion::app
