#pragma once
// The windows' fonts by name and size in points, at a window's DPI.
#include <windows.h>

#include "app/design/design_fonts.h"

namespace klavion::win32 {

// Made once per name, size, weight and DPI; they live as long as the
// program (a window moved between monitors goes back and forth between a
// few of them).
HFONT DesignFont(const char* family, double points, bool bold, int dpi, bool underline = false);
// A font as the windows name it (app/design/design_fonts.h), at `dpi`.
inline HFONT DesignFont(const app::Font& design, int dpi, bool underline = false)
{
    return DesignFont(design.family, design.points, design.bold, dpi, underline);
}

}  // namespace klavion::win32
