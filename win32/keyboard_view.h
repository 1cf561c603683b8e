#pragma once
// The keyboard panel: 60 keys drawn raised, or flat while pressed, with the
// letters that play them. The left button's messages feed the drag gesture
// (keyboard/drag_gesture.h); while a drag is on, the panel holds the pointer.
#include <windows.h>

#include <array>
#include <functional>

#include "keyboard/drag_gesture.h"
#include "keyboard/key_layout.h"

namespace klavion::win32 {

class KeyboardView {
public:
    // What the drag gesture reports: a key to sound, a drop.
    using Handlers = keyboard::DragGesture::Handlers;

    // A child of `parent` at `area` (pixels).
    KeyboardView(HINSTANCE instance, HWND parent, const RECT& area, Handlers handlers);
    KeyboardView(const KeyboardView&) = delete;
    KeyboardView& operator=(const KeyboardView&) = delete;

    // The note engine's key view: `key` drawn flat (pressed) or raised.
    void SetKeyPressed(int key, bool pressed);
    bool KeyPressed(int key) const { return pressed_.at(key - keyboard::FirstKey); }
    // A popup or dialog takes the pointer: the drag ends, nothing more sounds.
    void EndDrag();
    HWND Handle() const { return hwnd_; }

    // Every message of the panel's window.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    int KeyUnder(LPARAM point) const;
    void Paint(HDC dc);
    void PaintKey(HDC dc, int key);

    HWND hwnd_ = nullptr;
    keyboard::DragGesture drag_;
    HFONT font_ = nullptr;
    HCURSOR dragCursor_ = nullptr;
    std::array<bool, keyboard::KeyCount> pressed_{};
};

}  // namespace klavion::win32
