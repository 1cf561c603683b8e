#pragma once
// Whether a display can be reached, asked before Qt is: Qt's X11 and Wayland
// platforms abort the program (a core dump) when theirs cannot be reached,
// as in an ssh session without -X.
#include <functional>
#include <string>

namespace klavion::desktop {

inline constexpr const char* NoDisplayReport =
    "no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)";

// Each answers whether the display it is given (the text of DISPLAY, or of
// WAYLAND_DISPLAY) takes connections.
struct DisplayProbes {
    std::function<bool(const std::string&)> x11;
    std::function<bool(const std::string&)> wayland;
};

// Arguments are the values of QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY,
// or null when unset. True when one of the platforms Qt will try has a
// display that answers, or when Qt will try one that needs none of ours
// (offscreen, vnc, eglfs...), which Qt then judges itself.
bool CanShowWindows(const char* qtPlatform, const char* waylandDisplay, const char* x11Display,
                    const DisplayProbes& probes);

// The same for this process's environment, with the real probes: a
// connection is opened and closed at once, without a word to the server.
bool CanShowWindows();

}  // namespace klavion::desktop
