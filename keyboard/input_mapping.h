#pragma once
// Maps mouse drags over the keys and the computer keyboard onto the note
// engine. Every ending, by mouse or keyboard, releases all held notes.
#include "keyboard/letter_table.h"
#include "keyboard/note_engine.h"

namespace klavion::keyboard {

class InputMapping {
public:
    explicit InputMapping(NoteEngine& engine) : engine_(engine) {}

    // The pointer, with the button held since a press on a key, is over `key`.
    void DragOver(int key) { engine_.PlayKey(static_cast<std::int16_t>(key)); }
    // The button was released over a key.
    void DragDrop() { engine_.ReleaseAllKeys(); }

    // `modifiers` is a set of ShiftState, CtrlState and AltState.
    void KeyDown(int keyCode, int modifiers)
    {
        const int key = KeyForLetter(keyCode, modifiers);
        if (key >= 0)
            engine_.PlayKey(static_cast<std::int16_t>(key));
    }
    // Any key released, whatever it is.
    void KeyUp() { engine_.ReleaseAllKeys(); }

    // The window lost the keyboard: its key-ups would go elsewhere, so end
    // what sounds now rather than leave it hanging.
    void WindowDeactivated() { engine_.ReleaseAllKeys(); }

private:
    NoteEngine& engine_;
};

}  // namespace klavion::keyboard
