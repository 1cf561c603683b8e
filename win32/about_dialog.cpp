#include "win32/about_dialog.h"

#include <windowsx.h>

#include <array>
#include <string>

#include "app/about_links.h"
#include "app/about_texts.h"
#include "app/version_line.h"
#include "win32/fonts.h"
#include "win32/pictures.h"
#include "win32/resources.h"
#include "win32/shell.h"
#include "win32/twips.h"
#include "win32/window_class.h"
#include "win32/wide_text.h"

namespace klavion::win32 {

namespace {

constexpr const char* ClassName = "KlavionAbout";
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
constexpr int ClientWidth = 5025;  // twips
constexpr int ClientHeight = 5145;
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF LinkBlue = RGB(0, 0, 255);
constexpr COLORREF White = RGB(255, 255, 255);

struct Text {
    std::string text;
    RECT twips;  // left, top, width, height
    const char* family;
    double points;
    bool bold;
    COLORREF colour;
    UINT format;
    int link;  // -1: not a link
};

class AboutWindow {
public:
    AboutWindow(HINSTANCE instance, HWND owner, app::Shell& shell)
        : boxes_(nullptr), links_(shell, boxes_), icon_(LoadPicture(instance, IDR_PAGE_32))
    {
        const app::Link* const links = app::Links;
        texts_ = {
            Text{app::VersionLine(app::ThisProgram()), {930, 120, 2475, 210}, "Arial", 8.25, true, Black, 0, -1},
            Text{links[0].caption, {1605, 3975, 2655, 195}, "Verdana", 8.25, true, LinkBlue, 0, 0},
            Text{links[1].caption, {1650, 1335, 2670, 195}, "Tahoma", 8.25, true, LinkBlue, 0, 1},
            Text{app::CreatedByText, {930, 465, 2145, 195}, "Tahoma", 8.25, false, Black, 0, -1},
            Text{app::AuthorName, {1755, 765, 2385, 270}, "Verdana", 11.25, true, White, DT_CENTER, -1},
            Text{app::EditionText, {2175, 1020, 1440, 195}, "Tahoma", 8.25, false, Black, DT_CENTER, -1},
            Text{app::ContactText, {930, 1335, 645, 195}, "Tahoma", 8.25, false, Black, 0, -1},
            Text{app::NoticeText, {930, 1875, 4020, 1725}, "Arial", 8.25, false, Black, DT_WORDBREAK, -1},
            Text{links[2].caption, {1605, 3690, 2490, 195}, "Verdana", 8.25, true, LinkBlue, 0, 2},
            Text{app::AuthorName, {1740, 750, 2385, 270}, "Verdana", 11.25, true, Black, DT_CENTER, -1},
            Text{app::AuthorshipNotice, {930, 1575, 2400, 195}, "Tahoma", 8.25, false, Black, 0, -1},
            Text{app::MoreText, {930, 4275, 4230, 255}, "Arial", 8.25, false, Black, 0, -1},
        };
        links_.SetUnderlineChanged([this](int, bool) { InvalidateRect(hwnd_, nullptr, FALSE); });

        RegisterWindowClass<AboutWindow>(instance, ClassName, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        // Centred on the screen by its outer size.
        RECT outer{0, 0, ToPixels(ClientWidth), ToPixels(ClientHeight)};
        AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
        const int width = outer.right - outer.left, height = outer.bottom - outer.top;
        const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        hwnd_ = CreateWindowExA(ExStyle, ClassName, app::AboutTitle().c_str(), Style, x, y, width, height, owner,
                                nullptr, instance, this);
        boxes_ = WindowsMessageBoxes(hwnd_);
        const RECT ok = TwipsRect(3600, 4710, 1320, 360);
        ok_ = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ok.left,
                              ok.top, ok.right - ok.left, ok.bottom - ok.top, hwnd_, reinterpret_cast<HMENU>(IDOK),
                              instance, nullptr);
        SendMessageA(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont("MS Sans Serif", 8.25, true)), FALSE);
    }

    void Run(HWND owner)
    {
        EnableWindow(owner, FALSE);
        ShowWindow(hwnd_, SW_SHOW);
        SetFocus(ok_);
        MSG message;
        while (!closed_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
            const bool closeKey = message.message == WM_KEYDOWN &&
                                  (message.wParam == VK_ESCAPE || message.wParam == VK_RETURN) &&
                                  (message.hwnd == hwnd_ || GetParent(message.hwnd) == hwnd_);
            if (closeKey) {
                Close();
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
        if (!closed_)  // the program is ending: let the main loop see it
            PostQuitMessage(static_cast<int>(message.wParam));
    }

    // Every message of the dialog's window.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        hwnd_ = hwnd;
        switch (message) {
        case WM_PAINT:
            return Painted(hwnd_, [this](HDC dc) { Paint(dc); });
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK)
                Close();
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_MOUSEMOVE: {
            const int link = LinkAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            links_.MouseOver(link >= 0 ? app::MoveTarget::Link : app::MoveTarget::Surface, link);
            return 0;
        }
        case WM_SETCURSOR:
            if (const auto point = PointerInClient(hwnd_, wParam, lParam); point && LinkAt(*point) >= 0) {
                SetCursor(LoadCursor(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_LBUTTONUP: {
            const int link = LinkAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (link >= 0)
                links_.Open(link);  // the dialog stays open whatever happens
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }

private:
    void Close()
    {
        closed_ = true;
        DestroyWindow(hwnd_);
    }

    // Where a text stands: its box, cut to the text itself for one line.
    RECT TextRect(HDC dc, const Text& text) const
    {
        RECT r = TwipsRect(text.twips.left, text.twips.top, text.twips.right, text.twips.bottom);
        if (text.format & DT_WORDBREAK)
            return r;
        HGDIOBJ old = SelectObject(dc, DesignFont(text.family, text.points, text.bold));
        SIZE size;
        const std::wstring wide = Wide(text.text);
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc, old);
        if (!(text.format & DT_CENTER))
            r.right = r.left + size.cx;
        r.bottom = std::max<LONG>(r.bottom, r.top + size.cy);
        return r;
    }

    int LinkAt(POINT point) const
    {
        HDC dc = GetDC(hwnd_);
        int found = -1;
        for (const Text& text : texts_) {
            const RECT r = TextRect(dc, text);
            if (text.link >= 0 && PtInRect(&r, point))
                found = text.link;
        }
        ReleaseDC(hwnd_, dc);
        return found;
    }

    void Paint(HDC dc)
    {
        // The left band and the bottom band in the face colour, each with
        // its line.
        RECT band = TwipsRect(-60, -45, 825, 4665);
        FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
        RECT bottom = TwipsRect(15, 4575, 5550, 645);
        FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
        RECT line = TwipsRect(750, -255, 30, 4845);
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        RECT across = TwipsRect(-15, 4590, 5550, 30);
        DrawEdge(dc, &across, EDGE_ETCHED, BF_TOP);
        DrawPicture(dc, icon_, TwipsRect(135, 180, 480, 480));
        SetBkMode(dc, TRANSPARENT);
        for (const Text& text : texts_) {
            const bool underlined = text.link >= 0 && links_.Underlined(text.link);
            HGDIOBJ old = SelectObject(dc, DesignFont(text.family, text.points, text.bold, underlined));
            SetTextColor(dc, text.colour);
            RECT r = TwipsRect(text.twips.left, text.twips.top, text.twips.right, text.twips.bottom);
            if (!(text.format & DT_WORDBREAK))
                r.bottom = r.top + 1000;  // one line, never cut
            DrawTextW(dc, Wide(text.text).c_str(), -1, &r, text.format | DT_NOPREFIX | DT_NOCLIP);
            SelectObject(dc, old);
        }
    }

    HWND hwnd_ = nullptr;
    HWND ok_ = nullptr;
    bool closed_ = false;
    WindowsMessageBoxes boxes_;
    app::AboutLinks links_;
    Picture icon_;
    std::array<Text, 12> texts_;
};

}  // namespace

void OpenAboutDialog(HINSTANCE instance, HWND owner, app::Shell& shell)
{
    AboutWindow window(instance, owner, shell);
    window.Run(owner);
}

}  // namespace klavion::win32
