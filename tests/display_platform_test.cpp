#include <gtest/gtest.h>

#include "desktop/display_platform.h"

namespace klavion::test {
namespace {

TEST(DisplayPlatform, XWaylandIsPreferredUnlessTheUserChose)
{
    struct Case { const char* qt; const char* wayland; const char* x11; const char* platform; } cases[] = {
        {nullptr, "wayland-0", ":0", "xcb"},      // a Wayland desktop with XWayland
        {nullptr, "wayland-0", nullptr, ""},      // Wayland alone: Qt's choice
        {nullptr, nullptr, ":0", ""},             // plain X11
        {"wayland", "wayland-0", ":0", ""},       // the user's own choice stands
        {"", "wayland-0", ":0", "xcb"},           // set but empty counts as unset
    };
    for (const Case& c : cases) {
        const auto shown = [](const char* value) { return std::string(value ? value : "-"); };
        SCOPED_TRACE(shown(c.qt) + " " + shown(c.wayland) + " " + shown(c.x11));
        EXPECT_EQ(desktop::PreferredPlatform(c.qt, c.wayland, c.x11), c.platform);
    }
}

}  // namespace
}  // namespace klavion::test
