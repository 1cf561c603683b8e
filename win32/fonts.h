#pragma once
// The windows' fonts by name and size in points, at the screen's DPI.
#include <windows.h>

#include "app/design_fonts.h"

namespace klavion::win32 {

// Made once per name, size and weight; they live as long as the program.
HFONT DesignFont(const char* family, double points, bool bold, bool underline = false);
// A font as the windows name it (app/design_fonts.h).
inline HFONT DesignFont(const app::Font& design, bool underline = false)
{
    return DesignFont(design.family, design.points, design.bold, underline);
}

}  // namespace klavion::win32
