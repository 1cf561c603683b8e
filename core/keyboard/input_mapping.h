#pragma once
// Maps mouse drags over the keys and the computer keyboard onto the note
// engine. Every ending, by mouse or keyboard, releases all held notes.
#include "core/keyboard/letter_table.h"
#include "core/keyboard/note_engine.h"

namespace klavion::keyboard {

template <KeyView Keys>
class InputMapping {
public:
    explicit InputMapping(NoteEngine<Keys>& notes) : notes_(notes) {}

    // The pointer, with the button held since a press on a key, is over `key`.
    void DragOver(int key) { notes_.PlayKey(static_cast<std::int16_t>(key)); }
    // The button was released over a key.
    void DragDrop() { notes_.ReleaseAllKeys(); }

    // `keyCode` is a virtual-key code (a letter's is its upper-case
    // character); `modifiers` a set of ShiftState, CtrlState and AltState.
    void KeyDown(int keyCode, int modifiers)
    {
        const int key = KeyForLetter(keyCode, modifiers);
        if (key >= 0)
            notes_.PlayKey(static_cast<std::int16_t>(key));
    }
    // Any key released, whatever it is.
    void KeyUp() { notes_.ReleaseAllKeys(); }

    // The window lost the keyboard: its key-ups would go elsewhere, so end
    // what sounds now rather than leave it hanging.
    void WindowDeactivated() { notes_.ReleaseAllKeys(); }

private:
    NoteEngine<Keys>& notes_;
};

}  // namespace klavion::keyboard
