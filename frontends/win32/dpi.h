#pragma once
// Dots per inch, per window: a window on a 144-dpi monitor is laid out at
// 144 while another stands on a 96-dpi one. The per-monitor calls came with
// Windows 10 (1607); before it, every window has the system's DPI.
#include <windows.h>

namespace klavion::win32 {

inline constexpr int DefaultDpi = 96;  // ratio 1: 15 twips a pixel

// The DPI `window` is laid out at: its monitor's, or the system's.
int WindowDpi(HWND window);
// The DPI of the desktop as a whole, the same for every monitor: what the
// program measures positions on the desktop with.
int SystemDpi();
// The outer rectangle of a window of `style` whose client area is `client`,
// with the frame's metrics at `dpi`.
RECT OuterRect(RECT client, DWORD style, DWORD exStyle, int dpi);

}  // namespace klavion::win32
