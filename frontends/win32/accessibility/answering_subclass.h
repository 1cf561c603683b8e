#pragma once
// A window that answers a screen reader's WM_GETOBJECT for its client area
// with an object of its own, through a subclass: the window's own procedure
// (a scroll bar's, a dialog's) is left as it is. Until the window goes.
#include <windows.h>

#include <functional>
#include <memory>

#include "frontends/win32/accessibility/elements_accessible.h"

namespace klavion::win32::accessibility {

class AnsweringSubclass {
public:
    // `make` makes the object at the first question (ClientAccessible);
    // `other`, when given, hears the window's other messages first and
    // says true for one it has handled, which goes no further.
    AnsweringSubclass(HWND window, std::function<ElementsAccessible*()> make,
                      std::function<bool(UINT, WPARAM, LPARAM)> other = {});
    ~AnsweringSubclass();
    AnsweringSubclass(const AnsweringSubclass&) = delete;
    AnsweringSubclass& operator=(const AnsweringSubclass&) = delete;

    // The window; null once it has gone.
    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void Gone();

    HWND window_;
    std::unique_ptr<ClientAccessible> accessible_;
    std::function<bool(UINT, WPARAM, LPARAM)> other_;
};

}  // namespace klavion::win32::accessibility
