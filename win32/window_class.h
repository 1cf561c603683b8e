#pragma once
// A window class whose windows hand their messages to the object that made
// them: the object passes itself as the creation parameter, and its
// Receive(hwnd, message, wParam, lParam) gets every message from then on.
#include <windows.h>

#include <optional>

namespace klavion::win32 {

template <typename Owner>
LRESULT CALLBACK DispatchTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (owner == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return owner->Receive(hwnd, message, wParam, lParam);
}

// Answers WM_PAINT: `paint(dc)` draws what needs it.
template <typename Paint>
LRESULT Painted(HWND hwnd, Paint paint)
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(hwnd, &paintStruct);
    paint(dc);
    EndPaint(hwnd, &paintStruct);
    return 0;
}

// For WM_SETCURSOR: where the pointer is in `hwnd`'s client area, when it is
// over that area of that window itself (not a child, not the frame).
inline std::optional<POINT> PointerInClient(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(wParam) != hwnd || LOWORD(lParam) != HTCLIENT)
        return std::nullopt;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd, &point);
    return point;
}

// Registers `name` for `Owner`'s windows, once per process.
template <typename Owner>
void RegisterWindowClass(HINSTANCE instance, const char* name, HBRUSH background, HICON icon = nullptr)
{
    WNDCLASSA windowClass{};
    if (GetClassInfoA(instance, name, &windowClass))
        return;
    windowClass.lpfnWndProc = DispatchTo<Owner>;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

}  // namespace klavion::win32
