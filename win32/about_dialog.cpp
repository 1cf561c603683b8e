/*
 * Shows the About box as a modal window laid out from the tables in app::about, and holds its
 * caller until the box is closed. OpenAboutDialog keeps an AboutWindow on its stack: the
 * constructor creates the window, and Run pumps messages until Close sets closed_. SpotAt turns
 * mouse positions into what lies under the pointer and passes that to links_; Paint asks links_ in
 * turn which links to underline. Painting and hit testing read the same layout and the same text,
 * so they must be changed together.
 */
#include "win32/about_dialog.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "app/about_links.h"
#include "app/about_layout.h"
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
// WS_CLIPCHILDREN keeps the band fills in Paint from drawing over the OK button.
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
namespace layout = app::about;

// WindowText follows the user's system colours, the others are fixed. Black, and a value without a
// case, comes from the last return.
COLORREF ColourOf(layout::Colour colour)
{
    switch (colour) {
    case layout::Colour::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    case layout::Colour::White:
        return RGB(255, 255, 255);
    case layout::Colour::LinkBlue:
        return RGB(0, 0, 255);
    case layout::Colour::Black:
        break;
    }
    return RGB(0, 0, 0);
}

UINT FormatOf(const layout::TextPlace& place)
{
    return (place.centred ? DT_CENTER : 0) | (place.sizing == layout::Sizing::Wrapped ? DT_WORDBREAK : 0);
}

// Measuring and painting both take their text from here, so a link's hit area fits the words on
// screen. The version line is built at run time, so its stored text is not used.
std::string TextOf(const layout::TextPlace& place)
{
    return place.role == layout::Role::Version ? app::VersionLine(app::ThisProgram()) : place.text;
}

class AboutWindow {
public:
    AboutWindow(HINSTANCE instance, HWND owner, app::Shell& shell)
        : boxes_(nullptr), links_(shell, boxes_), page_(LoadPicture(instance, IDR_PAGE_32))
    {
        links_.SetUnderlineChanged([this](int, bool) { InvalidateRect(hwnd_, nullptr, FALSE); });

        // Windows accepts a system colour index plus one in place of a background brush.
        RegisterWindowClass<AboutWindow>(instance, ClassName, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        // Centred on the screen by its outer size.
        RECT outer = TwipsRect({0, 0, layout::ClientWidth, layout::ClientHeight});
        // The layout gives the client area; this adds caption and frame around it. Left and top
        // become negative, so the size has to come from the differences below.
        AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
        const int width = outer.right - outer.left, height = outer.bottom - outer.top;
        // On a primary screen 1920 pixels wide, a box 480 wide gets x = (1920 - 480) / 2 = 720.
        const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        hwnd_ = CreateWindowExA(ExStyle, ClassName, app::AboutTitle().c_str(), Style, x, y, width, height, owner,
                                nullptr, instance, this);
        // The owner window for message boxes exists only from here on; boxes_ was built with null
        // until then.
        boxes_ = WindowsMessageBoxes(hwnd_);
        const RECT ok = TwipsRect(layout::OkButton);
        ok_ = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ok.left,
                              ok.top, ok.right - ok.left, ok.bottom - ok.top, hwnd_, reinterpret_cast<HMENU>(IDOK),
                              instance, nullptr);
        SendMessageA(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont(app::fonts::Button)), FALSE);
    }

    void Run(HWND owner)
    {
        EnableWindow(owner, FALSE);
        ShowWindow(hwnd_, SW_SHOW);
        SetFocus(ok_);
        MSG message;
        // closed_ is tested first, because GetMessageA would go on waiting for another message
        // after the window is gone.
        while (!closed_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
            // The OK button has the focus, so key messages carry its handle and not the dialog's;
            // the parent test catches those. The keys are taken before dispatch because this loop
            // has no IsDialogMessage to turn them into commands.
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
        // After an ordinary close the dialog was destroyed while its owner was still disabled, so
        // Windows could not activate the owner by itself. It must be enabled before it is
        // activated.
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
        if (!closed_)  // the program is ending: let the main loop see it
            PostQuitMessage(static_cast<int>(message.wParam));
    }

    // Every message of the dialog's window.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Messages already arrive while CreateWindowExA is running, before the constructor has its
        // result, so the handle is taken from the message.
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
        case WM_MOUSEMOVE:
            links_.MouseOver(SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        case WM_SETCURSOR:
            if (const auto point = PointerInClient(hwnd_, wParam, lParam);
                point && SpotAt(*point).target == app::MoveTarget::Link) {
                // Returning TRUE after this keeps DefWindowProcA from putting the class cursor
                // back.
                SetCursor(LoadCursor(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Right and middle presses are reported too, with false as the second argument.
            links_.ButtonDown(SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), message == WM_LBUTTONDOWN);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            // A link opens when pressed and let go on; the dialog stays open
            // whatever happens.
            links_.ButtonUp(SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), message == WM_LBUTTONUP);
            return 0;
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
    RECT TextRect(HDC dc, const layout::TextPlace& place) const
    {
        // A left-aligned line measuring 90 pixels in a box 200 wide yields a rectangle 90 wide, so
        // the blank space beside a link does not count as the link. A centred line keeps the full
        // 200, and wrapped text keeps its whole box.
        RECT r = TwipsRect(place.box);
        if (place.sizing == layout::Sizing::Wrapped)
            return r;
        // The measured extent depends on the font selected into the DC, so it must be the one
        // Paint uses.
        HGDIOBJ old = SelectObject(dc, DesignFont(place.font));
        SIZE size;
        const std::wstring wide = Wide(TextOf(place));
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc, old);
        if (!place.centred)
            r.right = r.left + size.cx;
        // The height only grows: a box 13 pixels high with text 15 high becomes 15.
        r.bottom = std::max<LONG>(r.bottom, r.top + size.cy);
        return r;
    }

    // What the pointer meets at `point`.
    app::PointerSpot SpotAt(POINT point) const
    {
        HDC dc = GetDC(hwnd_);
        const app::PointerSpot spot = app::SpotUnder([&](const app::AboutElement& element) {
            // Starts empty, and an empty rectangle contains no point.
            RECT r{};
            switch (element.kind) {
            case app::AboutElement::Kind::Text:
                r = TextRect(dc, layout::Texts[element.text]);
                break;
            case app::AboutElement::Kind::Page:
                r = TwipsRect(layout::Page);
                break;
            case app::AboutElement::Kind::OkButton:
                r = TwipsRect(layout::OkButton);
                break;
            }
            return PtInRect(&r, point) != FALSE;
        });
        ReleaseDC(hwnd_, dc);
        return spot;
    }

    void Paint(HDC dc)
    {
        // The bands in the face colour, each with its etched line.
        const RECT band = TwipsRect(layout::LeftBand), bottom = TwipsRect(layout::BottomBand);
        FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
        FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
        // Only the left side is drawn, so 30 twips, two pixels at 96 DPI, is just room for the
        // etched line.
        RECT down = TwipsRect({layout::LeftEdge, layout::EdgeTop, 30, layout::BottomEdge - layout::EdgeTop});
        DrawEdge(dc, &down, EDGE_ETCHED, BF_LEFT);
        RECT across = TwipsRect({layout::EdgeLeft, layout::BottomEdge, layout::EdgeRight - layout::EdgeLeft, 30});
        DrawEdge(dc, &across, EDGE_ETCHED, BF_TOP);
        DrawPicture(dc, page_, TwipsRect(layout::Page));
        SetBkMode(dc, TRANSPARENT);
        for (const layout::TextPlace& place : layout::Texts) {
            const bool underlined = place.role == layout::Role::Link && links_.Underlined(place.link);
            HGDIOBJ old = SelectObject(dc, DesignFont(place.font, underlined));
            SetTextColor(dc, ColourOf(place.colour));
            RECT r = TwipsRect(place.box);
            if (place.sizing != layout::Sizing::Wrapped)
                r.bottom = r.top + 1000;  // one line, never cut
            // DT_NOPREFIX shows an ampersand as it stands instead of underlining the next letter.
            DrawTextW(dc, Wide(TextOf(place)).c_str(), -1, &r, FormatOf(place) | DT_NOPREFIX | DT_NOCLIP);
            SelectObject(dc, old);
        }
    }

    HWND hwnd_ = nullptr;
    HWND ok_ = nullptr;
    bool closed_ = false;
    // Must stay declared before links_, whose constructor is given it: members are initialised in
    // declaration order.
    WindowsMessageBoxes boxes_;
    app::AboutLinks links_;
    Picture page_;
};

}  // namespace

void OpenAboutDialog(HINSTANCE instance, HWND owner, app::Shell& shell)
{
    AboutWindow window(instance, owner, shell);
    window.Run(owner);
}

}  // namespace klavion::win32
