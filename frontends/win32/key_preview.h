#pragma once
// Key preview for one window: every key message for the window or one of
// its controls is seen before it goes on to that control as usual.
#include <windows.h>

#include <optional>

namespace klavion::win32 {

struct PreviewedKey {
    bool down;      // pressed (or repeated) rather than released
    int keyCode;    // the virtual-key code
    int modifiers;  // a set of keyboard::ShiftState, CtrlState and AltState, as the keyboard stands now
};

// What `window`'s key preview makes of `message`, taken from the queue: a
// key pressed or released in the window or any window inside it (with Alt
// held, keys come as system keys, and count alike), or nullopt (other
// messages, other windows' keys).
std::optional<PreviewedKey> PreviewKey(const MSG& message, HWND window);

}  // namespace klavion::win32
