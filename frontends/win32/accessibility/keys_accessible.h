#pragma once
// The keyboard's 60 keys as a screen reader reads them through MSAA: push
// buttons named by the note each sounds now ("C4"), pressed while it sounds
// (held, dragged over or lit by the MIDI input), whose default action
// "Press" is a click on the key. Child id 1 is the first key (F), 60 the
// last (E).
#include <windows.h>

#include <string>

#include "frontends/win32/accessibility/elements_accessible.h"

namespace klavion::win32::accessibility {

// What the keys' object reads from the keyboard window. Keys are numbered
// as in core/keyboard/key_layout.h.
class AccessibleKeys {
public:
    // The note `key` sounds now, as the key is named.
    virtual std::string KeyName(int key) const = 0;
    virtual bool KeySounds(int key) const = 0;
    // Where `key` stands, in pixels of the window's client area.
    virtual RECT KeyPlace(int key) const = 0;
    // The key at a point of the client area, or keyboard::NoKey.
    virtual int KeyAtPoint(POINT client) const = 0;
    // What a click on `key` does: it sounds and is let go.
    virtual void PressKey(int key) = 0;

protected:
    ~AccessibleKeys() = default;
};

// The object for the client area of `window`, holding its one reference;
// `keys` outlives it or disconnects it first (ClientAccessible does).
ElementsAccessible* MakeKeysAccessible(HWND window, AccessibleKeys& keys);

// The child id of `key`.
long KeyChild(int key);

}  // namespace klavion::win32::accessibility
