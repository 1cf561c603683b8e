/*
 * Makes GDI fonts on first request and keeps them in a map, so callers share handles and must not
 * delete them.
 */
#include "win32/fonts.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "win32/twips.h"

namespace klavion::win32 {

HFONT DesignFont(const char* family, double points, bool bold, bool underline)
{
    static std::map<std::tuple<std::string, double, bool, bool>, HFONT> made;
    const auto key = std::make_tuple(std::string(family), points, bold, underline);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    // Negative asks for character height without internal leading: 8 points at 96 DPI is 10.67,
    // rounded to -11.
    const int height = -static_cast<int>(std::lround(points * ScreenDpi() / 72.0));
    HFONT font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             family);
    made[key] = font;
    return font;
}

}  // namespace klavion::win32
