#pragma once
// The keyboard panel: 60 keys drawn raised, or flat while pressed, with the
// letters that play them; a drag with the left button held sounds each key
// the pointer crosses, and the pointer stays with the panel until the button
// is let go.
#include <windows.h>

#include <array>
#include <functional>

#include "keyboard/key_layout.h"

namespace klavion::win32 {

class KeyboardView {
public:
    struct Handlers {
        std::function<void(int key)> dragOver;  // the pointer is over `key` during a drag
        std::function<void()> dragDrop;         // the button was let go over a key
    };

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
    Handlers handlers_;
    HFONT font_ = nullptr;
    HCURSOR dragCursor_ = nullptr;
    bool dragging_ = false;
    std::array<bool, keyboard::KeyCount> pressed_{};
};

}  // namespace klavion::win32
