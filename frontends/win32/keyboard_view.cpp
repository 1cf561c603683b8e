/*
 * Draws the keys in one child window and feeds the pointer to the drag gesture as key numbers. Hit
 * tests turn pixels into twips and key rectangles turn twips into pixels, both at the DPI last
 * given to Place. The pressed and lit flags, indexed from FirstKey, decide how a key is painted
 * and whether it is reported as sounding; a setter that changes one repaints the key and then
 * notifies accessibility. Mouse capture follows the gesture, taken when a press starts a drag and
 * given back when it ends.
 */
#include "frontends/win32/keyboard_view.h"

#include <windowsx.h>

#include "app/design/lit_key_faces.h"
#include "frontends/win32/fonts.h"
#include "frontends/win32/resources.h"
#include "frontends/win32/twips.h"
#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

using keyboard::FirstKey;
using keyboard::IsBlackKey;
using keyboard::LastKey;

namespace {

constexpr const wchar_t* ClassName = L"KlavionKeyboard";
constexpr COLORREF CaptionGrey = RGB(128, 128, 128);
constexpr int CaptionMargin = 30;  // twips between a letter and its key's edge: 2 pixels at 96 dpi

}  // namespace

KeyboardView::KeyboardView(HINSTANCE instance, HWND parent, Handlers handlers)
    : drag_(std::move(handlers)), dragCursor_(LoadCursorW(instance, MAKEINTRESOURCEW(IDC_NOTE)))
{
    RegisterWindowClass(instance, ClassName, nullptr);
    Create(instance, ClassName, L"", WS_CHILD | WS_VISIBLE, 0, {}, parent);
    // Needs the window's handle, so it comes after Create; until it is set, WM_GETOBJECT goes to
    // the default handling.
    accessible_ = std::make_unique<accessibility::ClientAccessible>(
        Handle(), [this] { return accessibility::MakeKeysAccessible(Handle(), *this); });
}

void KeyboardView::Place(const RECT& area, int dpi)
{
    SetDpi(dpi);
    MoveWindow(Handle(), area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    // No erase is asked for, as Paint fills the whole client area itself.
    InvalidateRect(Handle(), nullptr, FALSE);
}

RECT KeyboardView::KeyRectangle(int key) const
{
    const keyboard::KeyRect r = keyboard::KeyGeometry(key);
    return PixelScale(Dpi()).Rect(r.left, r.top, r.width, r.height);
}

int KeyboardView::KeyUnder(LPARAM point) const
{
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    RECT client;
    GetClientRect(Handle(), &client);
    // With the mouse captured the point can lie outside the panel, even at negative coordinates,
    // and must then count as no key. The right and bottom edges are exclusive.
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom)
        return keyboard::NoKey;
    const PixelScale scale(Dpi());
    return keyboard::KeyAt(static_cast<int>(scale.ToTwips(x)), static_cast<int>(scale.ToTwips(y)));
}

LRESULT KeyboardView::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return Painted([this](HDC dc) { Paint(dc); });
    case WM_GETOBJECT:
        if (LRESULT answer = 0; accessible_ && accessible_->Answer(wParam, lParam, answer))
            return answer;
        break;
    case WM_LBUTTONDOWN:
        if (drag_.Press(KeyUnder(lParam))) {
            // Keeps the moves and the button's release coming here after the pointer leaves the
            // panel.
            SetCapture(Handle());
            SetCursor(dragCursor_);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (drag_.Dragging()) {
            SetCursor(dragCursor_);
            drag_.Move(KeyUnder(lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (drag_.Release(KeyUnder(lParam)))
            ReleaseCapture();
        return 0;
    // Comes when another window takes the capture, and also from within our own ReleaseCapture, by
    // which time Release or Cancel has already run.
    case WM_CAPTURECHANGED:
        drag_.Cancel();
        return 0;
    case WM_CONTEXTMENU: {
        // A right click on a key asks for nothing; elsewhere on the panel,
        // and from the keyboard, the request goes on to the main window.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // An lParam of -1 means the keyboard asked, so there is no point to test. Otherwise the
        // point is in screen coordinates, unlike those of the button messages, and is converted
        // before the hit test.
        if (lParam != -1 && ScreenToClient(Handle(), &point) && KeyUnder(MAKELPARAM(point.x, point.y)) != keyboard::NoKey)
            return 0;
        break;
    }
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

void KeyboardView::EndDrag()
{
    if (drag_.Cancel())
        ReleaseCapture();
}

void KeyboardView::SetKeyPressed(int key, bool pressed)
{
    // The range check comes first because it guards the array index. An unchanged state stops
    // here, so repeated calls neither redraw nor notify.
    if (!keyboard::IsKey(key) || pressed_[key - FirstKey] == pressed)
        return;
    pressed_[key - FirstKey] = pressed;
    Repaint(key);
    accessible_->Notify(EVENT_OBJECT_STATECHANGE, accessibility::KeyChild(key));
}

void KeyboardView::SetKeyLit(int key, bool lit)
{
    if (!keyboard::IsKey(key) || lit_[key - FirstKey] == lit)
        return;
    lit_[key - FirstKey] = lit;
    Repaint(key);
    accessible_->Notify(EVENT_OBJECT_STATECHANGE, accessibility::KeyChild(key));
}

void KeyboardView::SetTransposition(int semitones)
{
    if (semitones == transposition_)
        return;
    // Only the accessible names change: the painted captions depend on the key alone, so nothing
    // is redrawn.
    transposition_ = semitones;
    for (int key = FirstKey; key <= LastKey; ++key)
        accessible_->Notify(EVENT_OBJECT_NAMECHANGE, accessibility::KeyChild(key));
}

std::string KeyboardView::KeyName(int key) const { return keyboard::NoteName(key + transposition_); }

// Indexes without a range check, so the key must lie between FirstKey and LastKey.
bool KeyboardView::KeySounds(int key) const { return pressed_[key - FirstKey] || lit_[key - FirstKey]; }

void KeyboardView::PressKey(int key)
{
    // As a click on the key: it sounds, and the drop lets it go.
    drag_.Press(key);
    drag_.Release(key);
}

void KeyboardView::Repaint(int key)
{
    // Drawn at once: a key looks pressed before the next message is handled.
    HDC dc = GetDC(Handle());
    PaintKey(dc, key);
    // A white key's neighbours lie over it: draw them again on top.
    if (!IsBlackKey(key)) {
        // For a D these are C sharp and D sharp, both redrawn; for an E, only the D sharp below,
        // as the F above is white.
        for (int neighbour : {key - 1, key + 1}) {
            if (keyboard::IsKey(neighbour) && IsBlackKey(neighbour))
                PaintKey(dc, neighbour);
        }
    }
    ReleaseDC(Handle(), dc);
}

void KeyboardView::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // White keys first, so the black keys lie in front.
    for (int pass = 0; pass < 2; ++pass) {
        for (int key = FirstKey; key <= LastKey; ++key) {
            if (IsBlackKey(key) == (pass == 1))
                PaintKey(dc, key);
        }
    }
}

void KeyboardView::PaintKey(HDC dc, int key)
{
    RECT r = KeyRectangle(key);
    const bool black = IsBlackKey(key);
    if (lit_[key - FirstKey]) {
        const app::lit_keys::Colour face = black ? app::lit_keys::BlackKey : app::lit_keys::WhiteKey;
        HBRUSH brush = CreateSolidBrush(RGB(face.red, face.green, face.blue));
        FillRect(dc, &r, brush);
        // The lit face's brush is created for each painting and must be freed; the stock brushes
        // below are not ours to delete.
        DeleteObject(brush);
    } else {
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
    }
    if (!pressed_[key - FirstKey])
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    const std::string caption = keyboard::KeyCaption(key);
    if (caption.empty())
        return;
    HGDIOBJ old = SelectObject(dc, DesignFont(app::fonts::KeyCaption, Dpi()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CaptionGrey);
    RECT inner = r;
    // At 144 dpi the 30 twips become 3 pixels.
    const int margin = PixelScale(Dpi()).ToPixels(CaptionMargin);
    InflateRect(&inner, -margin, -margin);
    // DT_BOTTOM takes effect only together with DT_SINGLELINE.
    DrawTextW(dc, Wide(caption).c_str(), -1, &inner, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    // Puts back the font the caller's DC came with, since the same DC goes on to paint other keys.
    SelectObject(dc, old);
}

}  // namespace klavion::win32
