#pragma once
// A window whose client area holds both child windows (bars, labels, the
// keyboard, a button) and parts it draws itself (pictures, texts, links),
// as a screen reader reads it through MSAA: one list of children, the
// child windows as the objects the system makes for them, the drawn parts
// as simple elements with a name, a role and, for those the pointer works,
// a default action that does what a click does.
//
// A default action is carried out after the call that asked for it has
// returned, from the window's own message queue: a click may open a modal
// dialog or end the program, and the reader that asked, in another
// process, would otherwise wait on it. The window's thread only.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "frontends/win32/accessibility/answering_subclass.h"

namespace klavion::win32::accessibility {

struct DrawnPart {
    std::wstring name;
    long role = ROLE_SYSTEM_STATICTEXT;  // ROLE_SYSTEM_*
    std::wstring action;                 // the default action's name; "" for none
    std::function<RECT()> place;         // where it stands now, in pixels of the client area
    std::function<void()> act;           // what the default action does, as a click does it
};

// Where the drawn parts stand among the child windows, in the children's
// order (which is the order a reader goes through them).
enum class PartsGo { BeforeWindows, AfterWindows };

class ReadableParts {
public:
    // `window`'s client area read as its child windows and `parts`; it
    // answers for the client area until the window goes.
    ReadableParts(HWND window, std::vector<DrawnPart> parts, PartsGo order);
    ReadableParts(const ReadableParts&) = delete;
    ReadableParts& operator=(const ReadableParts&) = delete;

private:
    // The window's message that carries out the default action of part
    // `index`; false for any other message.
    bool Act(UINT message, WPARAM index) const;

    std::vector<DrawnPart> parts_;
    AnsweringSubclass answering_;  // after the parts, which its object reads
};

}  // namespace klavion::win32::accessibility
