/*
 * Draws the piano keys in a child window and turns mouse messages into key numbers for drag_,
 * which decides what a press, move or release means. Pressed looks come back separately through
 * SetKeyPressed, which updates pressed_ and redraws at once; Paint rebuilds the whole view from
 * the same array.
 */
#include "win32/keyboard_view.h"

#include <windowsx.h>

#include "win32/fonts.h"
#include "win32/resources.h"
#include "win32/twips.h"
#include "win32/window_class.h"

namespace klavion::win32 {

using keyboard::FirstKey;
using keyboard::IsBlackKey;
using keyboard::LastKey;

namespace {

constexpr const char* ClassName = "KlavionKeyboard";
constexpr COLORREF CaptionGrey = RGB(128, 128, 128);

RECT KeyRectangle(int key)
{
    const keyboard::KeyRect r = keyboard::KeyGeometry(key);
    return TwipsRect(r.left, r.top, r.width, r.height);
}

}  // namespace

KeyboardView::KeyboardView(HINSTANCE instance, HWND parent, const RECT& area, Handlers handlers)
    : drag_(std::move(handlers)), font_(DesignFont(app::fonts::KeyCaption)),
      dragCursor_(LoadCursorA(instance, MAKEINTRESOURCEA(IDC_NOTE)))
{
    // No background brush: Paint fills the whole client area itself.
    RegisterWindowClass<KeyboardView>(instance, ClassName, nullptr);
    hwnd_ = CreateWindowExA(0, ClassName, "", WS_CHILD | WS_VISIBLE, area.left, area.top, area.right - area.left,
                            area.bottom - area.top, parent, nullptr, instance, this);
}

int KeyboardView::KeyUnder(LPARAM point) const
{
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    RECT client;
    GetClientRect(hwnd_, &client);
    // With the mouse captured, points can lie outside the window and even be negative, so they are
    // turned away before the key lookup.
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom)
        return keyboard::NoKey;
    return keyboard::KeyAt(static_cast<int>(ToTwips(x)), static_cast<int>(ToTwips(y)));
}

LRESULT KeyboardView::Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    hwnd_ = hwnd;
    switch (message) {
    case WM_PAINT:
        return Painted(hwnd_, [this](HDC dc) { Paint(dc); });
    case WM_LBUTTONDOWN:
        // Capture is taken only when drag_ accepts the press; it keeps moves and the release
        // coming when the pointer leaves the window.
        if (drag_.Press(KeyUnder(lParam))) {
            SetCapture(hwnd_);
            SetCursor(dragCursor_);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (drag_.Dragging()) {
            // Windows sends no WM_SETCURSOR while the mouse is captured, so the pointer is set by
            // hand.
            SetCursor(dragCursor_);
            drag_.Move(KeyUnder(lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        // drag_ handles the release first, because ReleaseCapture sends WM_CAPTURECHANGED at once
        // and so calls Cancel.
        if (drag_.Release(KeyUnder(lParam)))
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        drag_.Cancel();
        return 0;
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

void KeyboardView::EndDrag()
{
    if (drag_.Cancel())
        ReleaseCapture();
}

void KeyboardView::SetKeyPressed(int key, bool pressed)
{
    // The range check must come first, since it guards the array index. An unchanged state is not
    // redrawn.
    if (!keyboard::IsKey(key) || pressed_[key - FirstKey] == pressed)
        return;
    pressed_[key - FirstKey] = pressed;
    // Drawn at once: a key looks pressed before the next message is handled.
    HDC dc = GetDC(hwnd_);
    PaintKey(dc, key);
    // A white key's neighbours lie over it: draw them again on top.
    if (!IsBlackKey(key)) {
        for (int neighbour : {key - 1, key + 1}) {
            if (keyboard::IsKey(neighbour) && IsBlackKey(neighbour))
                PaintKey(dc, neighbour);
        }
    }
    ReleaseDC(hwnd_, dc);
}

void KeyboardView::Paint(HDC dc)
{
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // White keys first, so the black keys lie in front.
    for (int pass = 0; pass < 2; ++pass) {
        for (int key = FirstKey; key <= LastKey; ++key) {
            // Pass 0 draws the keys where IsBlackKey is false, pass 1 those where it is true.
            if (IsBlackKey(key) == (pass == 1))
                PaintKey(dc, key);
        }
    }
}

void KeyboardView::PaintKey(HDC dc, int key)
{
    RECT r = KeyRectangle(key);
    const bool black = IsBlackKey(key);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
    // A pressed key is told apart only by its missing raised edge.
    if (!pressed_[key - FirstKey])
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    const std::string caption = keyboard::KeyCaption(key);
    if (caption.empty())
        return;
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CaptionGrey);
    RECT inner = r;
    // Keeps the caption clear of the raised edge, which is two pixels wide.
    InflateRect(&inner, -2, -2);
    DrawTextA(dc, caption.c_str(), -1, &inner, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    SelectObject(dc, old);
}

}  // namespace klavion::win32
