#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontends/qt/desktop/display_platform.h"
#include "frontends/qt/desktop/display_reach.h"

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

TEST(DisplayReach, AWindowNeedsADisplayThatAnswers)
{
    // Displays that answer here: the X server :0 and the compositor wayland-0.
    const std::set<std::string> answering = {":0", "wayland-0"};
    std::string asked;
    const auto probe = [&](const std::string& display) {
        asked += display + " ";
        return answering.count(display) > 0;
    };
    const desktop::DisplayProbes probes{probe, probe};
    struct Case { const char* qt; const char* wayland; const char* x11; bool can; } cases[] = {
        {nullptr, nullptr, nullptr, false},        // ssh without -X
        {nullptr, nullptr, ":0", true},
        {nullptr, nullptr, ":7", false},           // a display left behind by a server gone
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, "wayland-5", ":7", false},
        {nullptr, "wayland-5", ":0", true},
        {"xcb", "wayland-0", nullptr, false},      // the user's choice is the one that counts
        {"wayland", nullptr, ":0", true},          // unnamed, Wayland's own default
        {"wayland;xcb", "wayland-5", ":0", true},  // a list is tried in order
        {"offscreen", nullptr, nullptr, true},     // needs no display of ours
        {"", nullptr, nullptr, false},             // set but empty counts as unset
    };
    for (const Case& c : cases) {
        const auto shown = [](const char* value) { return std::string(value ? value : "-"); };
        SCOPED_TRACE(shown(c.qt) + " " + shown(c.wayland) + " " + shown(c.x11));
        EXPECT_EQ(desktop::CanShowWindows(c.qt, c.wayland, c.x11, probes), c.can);
    }
    asked.clear();
    desktop::CanShowWindows("offscreen", "wayland-0", ":0", probes);
    EXPECT_EQ(asked, "") << "nothing is probed for a platform that needs no display";
}

}  // namespace
}  // namespace klavion::test
