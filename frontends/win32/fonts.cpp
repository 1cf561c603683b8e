/*
 * Creates fonts on demand and caches them by family, size, weight, underline and DPI. Callers
 * share the handles and must not delete them, as the cache would go on handing them out.
 */
#include "frontends/win32/fonts.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

HFONT DesignFont(const char* family, double points, bool bold, int dpi, bool underline)
{
    static std::map<std::tuple<std::string, double, bool, bool, int>, HFONT> made;
    const auto key = std::make_tuple(std::string(family), points, bold, underline, dpi);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    // Negative asks for the height of the characters without internal leading. For example, 8
    // points at 96 DPI is 10.67, rounded to -11; at 144 DPI it is -16.
    const int height = -static_cast<int>(std::lround(points * dpi / 72.0));
    HFONT font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             Wide(family).c_str());
    made[key] = font;
    return font;
}

}  // namespace klavion::win32
