/*
 * Reads a queued key message as a press or release plus the modifiers held, once it is known to
 * belong to the window's own tree.
 */
#include "frontends/win32/key_preview.h"

#include "core/keyboard/letter_table.h"

namespace klavion::win32 {

namespace {

int ModifierState()
{
    // GetKeyState sets the high bit while a key is held, which makes its result negative.
    return (GetKeyState(VK_SHIFT) < 0 ? keyboard::ShiftState : 0) |
           (GetKeyState(VK_CONTROL) < 0 ? keyboard::CtrlState : 0) |
           (GetKeyState(VK_MENU) < 0 ? keyboard::AltState : 0);
}

}  // namespace

std::optional<PreviewedKey> PreviewKey(const MSG& message, HWND window)
{
    // GA_ROOT climbs through all parents, so a control at any depth matches its top-level window.
    if (window == nullptr || (message.hwnd != window && GetAncestor(message.hwnd, GA_ROOT) != window))
        return std::nullopt;
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (!down && message.message != WM_KEYUP && message.message != WM_SYSKEYUP)
        return std::nullopt;
    return PreviewedKey{down, static_cast<int>(message.wParam), ModifierState()};
}

}  // namespace klavion::win32
