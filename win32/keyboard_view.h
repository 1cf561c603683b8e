#pragma once
// The keyboard panel: 60 keys drawn raised, or flat while pressed, with the
// letters that play them; a drag with the left button held sounds each key
// the pointer crosses, and the pointer stays with the panel until the button
// is let go. A right click on the black between the keys goes on to the
// main window as a request for its menu.
#include <windows.h>

#include <array>
#include <functional>

#include "keyboard/key_layout.h"
#include "win32/window.h"

namespace klavion::win32 {

class KeyboardView final : public Window {
public:
    struct Handlers {
        std::function<void(int key)> dragOver;  // the pointer is over `key` during a drag
        std::function<void()> dragDrop;         // the button was let go over a key
    };

    // A child of `parent`; Place puts it where it stands.
    KeyboardView(HINSTANCE instance, HWND parent, Handlers handlers);

    // At `area` (pixels of the parent), its keys laid out at `dpi`.
    void Place(const RECT& area, int dpi);

    // The note engine's key view: `key` drawn flat (pressed) or raised.
    void SetKeyPressed(int key, bool pressed);
    bool KeyPressed(int key) const { return pressed_.at(key - keyboard::FirstKey); }
    // A popup or dialog takes the pointer: the drag ends, nothing more sounds.
    void EndDrag();

private:
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override;
    int KeyUnder(LPARAM point) const;
    RECT KeyRectangle(int key) const;
    void Paint(HDC dc);
    void PaintKey(HDC dc, int key);

    Handlers handlers_;
    int dpi_;
    HCURSOR dragCursor_ = nullptr;
    bool dragging_ = false;
    std::array<bool, keyboard::KeyCount> pressed_{};
};

}  // namespace klavion::win32
