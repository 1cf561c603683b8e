#pragma once
// What the measuring tools share: starting a program and waiting on X
// events for its main window to be mapped, and typing into it through the
// XTest extension, so that keys arrive as real input does.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace klavion::probe {

using Clock = std::chrono::steady_clock;

struct Started {
    pid_t pid = -1;
    xcb_window_t window = 0;
    double millisecondsToMap = 0;
};

// Connects to $DISPLAY and listens for windows being mapped and for answers
// to pings; null on failure.
xcb_connection_t* Connect();
// Forks and execs `argv` (its output goes to /dev/null), then waits until a
// window whose name contains `namePart` is mapped. pid -1 when none was.
Started StartAndWaitForMap(xcb_connection_t* connection, const std::string& namePart, char** argv);
// A mapped top-level window whose name contains `namePart`; 0 when none.
xcb_window_t FindWindow(xcb_connection_t* connection, const std::string& namePart);
// The key code that types `keysym` without modifiers; 0 when none does.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym);
void PressKey(xcb_connection_t* connection, xcb_keycode_t key, bool down);
// Gives `window` the keyboard focus (there is no window manager to do it).
void Focus(xcb_connection_t* connection, xcb_window_t window);

inline double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace klavion::probe
