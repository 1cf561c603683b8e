#pragma once
// The mouse gesture on the keyboard panel, whatever toolkit reports it.
// A press of the button over a key begins a drag and sounds that key; while
// the button is held, every report of the pointer over a key sounds it (off
// the keys nothing sounds, and the drag goes on). Letting go over a key is a
// drop, which releases what sounds; letting go anywhere else only ends the
// drag and leaves the notes to the next key-up or drop. When the pointer is
// taken away (a menu, a dialog, the capture lost) the drag ends without a
// drop: the release will go elsewhere.
//
// Keys are numbered as in key_layout.h, NoKey for a point off the keys. The
// front-end reports only the button that drags (the left one).
#include <functional>
#include <utility>

#include "core/keyboard/key_layout.h"

namespace klavion::keyboard {

class DragGesture {
public:
    struct Handlers {
        std::function<void(int key)> over;  // `key` sounds
        std::function<void()> drop;         // the button was let go over a key
    };

    explicit DragGesture(Handlers handlers) : handlers_(std::move(handlers)) {}

    // The button went down over `key`. True when a drag began: the front-end
    // then takes the pointer (capture, drag cursor) until Release or Cancel.
    bool Press(int key);
    // The pointer moved to `key` with the button held.
    void Move(int key);
    // The button came up over `key`. True when it ended a drag: the
    // front-end gives the pointer back.
    bool Release(int key);
    // The pointer was taken away. True when it ended a drag.
    bool Cancel();

    bool Dragging() const { return dragging_; }

private:
    Handlers handlers_;
    bool dragging_ = false;
};

}  // namespace klavion::keyboard
