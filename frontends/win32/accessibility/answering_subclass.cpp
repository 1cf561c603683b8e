/*
 * Puts a subclass on a window and sorts its messages: WM_GETOBJECT goes to the accessible object,
 * WM_NCDESTROY takes everything down, and the rest is offered to `other_` before the window's own
 * procedure. The subclass holds a bare pointer to this object, so whichever comes first, the
 * destructor or Gone(), has to remove it.
 */
#include "frontends/win32/accessibility/answering_subclass.h"

#include <commctrl.h>

namespace klavion::win32::accessibility {

namespace {

constexpr UINT_PTR SubclassId = 0x6B6C;  // one subclass of this kind per window

}  // namespace

AnsweringSubclass::AnsweringSubclass(HWND window, std::function<ElementsAccessible*()> make,
                                     std::function<bool(UINT, WPARAM, LPARAM)> other)
    : window_(window), accessible_(std::make_unique<ClientAccessible>(window, std::move(make))),
      other_(std::move(other))
{
    SetWindowSubclass(window, Subclass, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

AnsweringSubclass::~AnsweringSubclass()
{
    if (window_ != nullptr)
        RemoveWindowSubclass(window_, Subclass, SubclassId);
}

// Clearing `window_` tells the destructor that the subclass is already off, and dropping
// `accessible_` disconnects the object for clients that still hold it.
void AnsweringSubclass::Gone()
{
    RemoveWindowSubclass(window_, Subclass, SubclassId);
    accessible_.reset();
    window_ = nullptr;
}

LRESULT CALLBACK AnsweringSubclass::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self)
{
    auto* answering = reinterpret_cast<AnsweringSubclass*>(self);
    if (message == WM_GETOBJECT && answering->accessible_) {
        if (LRESULT answer = 0; answering->accessible_->Answer(wParam, lParam, answer))
            return answer;
    } else if (message == WM_NCDESTROY) {
        answering->Gone();
    } else if (answering->other_) {
        // A copy: what it does may end the window, and this object with it.
        const auto other = answering->other_;
        // From here on `answering` is not read, since the call may have deleted it.
        if (other(message, wParam, lParam))
            return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace klavion::win32::accessibility
