/*
 * Ties a native window or modal dialog to a Window object by keeping the object's pointer in the
 * window's user data. Creation hands the pointer over, Attach stores it at the first message that
 * carries it, and from then on both static procedures route messages to Receive. Detach cuts the
 * tie in both directions, after WM_NCDESTROY or when the object goes first.
 */
#include "frontends/win32/window.h"

#include <windowsx.h>

namespace klavion::win32 {

Window::~Window()
{
    if (hwnd_ == nullptr)
        return;
    HWND hwnd = hwnd_;
    Detach();  // its last messages go to the default handling
    DestroyWindow(hwnd);
}

void Window::RegisterWindowClass(HINSTANCE instance, const wchar_t* name, HBRUSH background, HICON icon)
{
    WNDCLASSW windowClass{};
    // A class name can be registered only once, so later calls leave the existing class as it is.
    if (GetClassInfoW(instance, name, &windowClass))
        return;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

void Window::Create(HINSTANCE instance, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                    const RECT& outer, HWND parent)
{
    // The handle is not taken from the return value: Attach has already set it during WM_NCCREATE,
    // so Receive can use it while the window is still being made.
    CreateWindowExW(exStyle, className, text, style, outer.left, outer.top, outer.right - outer.left,
                    outer.bottom - outer.top, parent, nullptr, instance, this);
}

INT_PTR Window::RunModal(HINSTANCE instance, HWND owner, const DLGTEMPLATE* dialogTemplate)
{
    dialog_ = true;
    return DialogBoxIndirectParamW(instance, dialogTemplate, owner, DialogProcedure, reinterpret_cast<LPARAM>(this));
}

LRESULT Window::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (dialog_) {
        // A dialog procedure must not call DefWindowProc; the flag makes DialogProcedure return
        // FALSE, which leaves the message to the dialog manager.
        defaulted_ = true;
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

std::optional<POINT> Window::PointerInClient(WPARAM wParam, LPARAM lParam) const
{
    // WM_SETCURSOR names the window under the pointer in wParam and the hit area in the low word
    // of lParam, but carries no position.
    if (reinterpret_cast<HWND>(wParam) != hwnd_ || LOWORD(lParam) != HTCLIENT)
        return std::nullopt;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd_, &point);
    return point;
}

void Window::Attach(HWND hwnd)
{
    hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::Detach()
{
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
}

LRESULT CALLBACK Window::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)->Attach(hwnd);
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, and user data is still
    // zero then.
    if (window == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = window->Receive(message, wParam, lParam);
    // Done after Receive, so the object still has its handle while it hears this last message.
    if (message == WM_NCDESTROY)
        window->Detach();
    return result;
}

INT_PTR CALLBACK Window::DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        reinterpret_cast<Window*>(lParam)->Attach(hwnd);
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr)
        return FALSE;
    // Receive may send messages that come back here before it returns.
    const bool outer = window->defaulted_;
    // A nested message sets the flag for itself and then puts back the value it found, so the
    // outer message's answer is not lost.
    window->defaulted_ = false;
    const LRESULT result = window->Receive(message, wParam, lParam);
    const bool handled = !window->defaulted_;
    window->defaulted_ = outer;
    if (message == WM_NCDESTROY)
        window->Detach();
    if (!handled)
        return FALSE;
    // Most results must be stored in the dialog for the sender to see them; a few messages, such
    // as the WM_CTLCOLOR ones, return theirs directly. The macro tells them apart.
    return SetDlgMsgResult(hwnd, message, result);
}

}  // namespace klavion::win32
