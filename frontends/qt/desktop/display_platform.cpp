/*
 * Steers Qt to X11 through its environment variable when both a Wayland and an X11 display are
 * named, and otherwise changes nothing.
 */
#include "frontends/qt/desktop/display_platform.h"

#include <cstdlib>

namespace klavion::desktop {

namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string PreferredPlatform(const char* qtPlatform, const char* waylandDisplay, const char* x11Display)
{
    if (Set(qtPlatform) || !Set(waylandDisplay) || !Set(x11Display))
        return {};
    return "xcb";
}

void ChoosePlatform()
{
    const std::string platform = PreferredPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                                                   std::getenv("DISPLAY"));
    // Overwriting matters: QT_QPA_PLATFORM may be present but empty, and setenv would otherwise
    // keep that.
    if (!platform.empty())
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace klavion::desktop
