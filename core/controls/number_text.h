#pragma once
#include <string>

namespace klavion::controls {

// The value labels show a number with one leading blank, as " 14".
inline std::string NumberText(int value) { return " " + std::to_string(value); }

}  // namespace klavion::controls
