#pragma once
// The windows' fonts by name and size in points, at the screen's DPI.
#include <windows.h>

namespace klavion::win32 {

// Made once per name, size and weight; they live as long as the program.
HFONT DesignFont(const char* family, double points, bool bold, bool underline = false);

}  // namespace klavion::win32
