#include "core/keyboard/drag_gesture.h"

namespace klavion::keyboard {

bool DragGesture::Press(int key)
{
    // A second press while dragging is one whose release was lost: the drag
    // it would begin is already on.
    if (dragging_ || key == NoKey)
        return false;
    dragging_ = true;
    handlers_.over(key);  // the pressed key sounds as the drag begins
    return true;
}

void DragGesture::Move(int key)
{
    if (dragging_ && key != NoKey)
        handlers_.over(key);
}

bool DragGesture::Release(int key)
{
    if (!dragging_)
        return false;
    dragging_ = false;
    if (key != NoKey)
        handlers_.drop();
    return true;
}

bool DragGesture::Cancel()
{
    const bool ended = dragging_;
    dragging_ = false;
    return ended;
}

}  // namespace klavion::keyboard
