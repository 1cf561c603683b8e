#pragma once
// The keyboard panel: 60 keys drawn raised, or flat while pressed, with the
// letters that play them; a key the MIDI input lights has a face of its own
// colour (app/design/lit_key_faces.h). The left button's messages feed the drag gesture
// (core/keyboard/drag_gesture.h); while a drag is on, the panel holds the pointer.
// A right click on the black between the keys goes on to the main window as
// a request for its menu. Screen readers read its keys through MSAA
// (accessibility/keys_accessible.h).
#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "core/keyboard/drag_gesture.h"
#include "core/keyboard/key_layout.h"
#include "frontends/win32/accessibility/keys_accessible.h"
#include "frontends/win32/window.h"

namespace klavion::win32 {

class KeyboardView final : public Window, private accessibility::AccessibleKeys {
public:
    // What the drag gesture reports: a key to sound, a drop.
    using Handlers = keyboard::DragGesture::Handlers;

    // A child of `parent`; Place puts it where it stands.
    KeyboardView(HINSTANCE instance, HWND parent, Handlers handlers);

    // At `area` (pixels of the parent), its keys laid out at `dpi`.
    void Place(const RECT& area, int dpi);

    // The note engine's key view: `key` drawn flat (pressed) or raised.
    void SetKeyPressed(int key, bool pressed);
    bool KeyPressed(int key) const { return pressed_.at(key - keyboard::FirstKey); }
    // The input's lit key view (core/keyboard/input_keys.h).
    void SetKeyLit(int key, bool lit);
    // A popup or dialog takes the pointer: the drag ends, nothing more sounds.
    void EndDrag();
    // The keys sound their note + `semitones`, and are named so.
    void SetTransposition(int semitones);

private:
    // AccessibleKeys
    std::string KeyName(int key) const override;
    bool KeySounds(int key) const override;
    RECT KeyPlace(int key) const override { return KeyRectangle(key); }
    int KeyAtPoint(POINT client) const override { return KeyUnder(MAKELPARAM(client.x, client.y)); }
    void PressKey(int key) override;

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override;
    int KeyUnder(LPARAM point) const;
    RECT KeyRectangle(int key) const;
    void Paint(HDC dc);
    void PaintKey(HDC dc, int key);
    // Draws `key` again at once, and the black keys that lie over it.
    void Repaint(int key);

    keyboard::DragGesture drag_;
    HCURSOR dragCursor_ = nullptr;
    std::array<bool, keyboard::KeyCount> pressed_{};
    std::array<bool, keyboard::KeyCount> lit_{};
    int transposition_ = 0;
    std::unique_ptr<accessibility::ClientAccessible> accessible_;
};

}  // namespace klavion::win32
