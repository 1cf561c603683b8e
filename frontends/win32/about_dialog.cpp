/*
 * Shows the modal About dialog, whose texts, bands and page picture are painted by hand from the
 * layout tables, with the OK button as its one child window. WM_INITDIALOG leads to Made, which
 * creates the button, sizes and centres the window and offers the painted parts to screen readers.
 * Mouse messages are turned into a PointerSpot by SpotAt and passed to links_, which reports
 * underline changes back so that the window is painted again. Hit testing and the readable parts
 * both take their text boxes from TextRect.
 */
#include "frontends/win32/about_dialog.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/about_links.h"
#include "app/design/about_layout.h"
#include "app/version_line.h"
#include "frontends/win32/accessibility/about_parts.h"
#include "frontends/win32/fonts.h"
#include "frontends/win32/pictures.h"
#include "frontends/win32/resources.h"
#include "frontends/win32/shell.h"
#include "frontends/win32/twips.h"
#include "frontends/win32/wide_text.h"
#include "frontends/win32/window.h"

namespace klavion::win32 {

namespace {

// Both the template and FitClientArea are given these styles, so they describe the same frame.
// WS_CLIPCHILDREN keeps Paint from drawing over the OK button.
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
constexpr DWORD ExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
namespace layout = app::about;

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

std::string TextOf(const layout::TextPlace& place)
{
    // The version text is composed here and the place's own text ignored. Painting, measuring and
    // the readable parts all come through this function, so they agree on the words.
    return place.role == layout::Role::Version ? app::VersionLine(app::ThisProgram()) : place.text;
}

// The dialog's window as a template in memory: no controls (the OK button
// is made with the layout), its size set at its DPI once it is made.
std::vector<WORD> DialogTemplate(const std::wstring& title)
{
    // The fixed header takes 18 bytes, which is nine WORDs; the menu, class and title follow it in
    // that order.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE header{};
    header.style = Style;
    header.dwExtendedStyle = ExStyle;
    std::memcpy(words.data(), &header, sizeof header);
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    words.insert(words.end(), title.begin(), title.end());
    // Ends the title, which was copied without its terminating zero.
    words.push_back(0);
    return words;
}

class AboutWindow final : public Window {
public:
    AboutWindow(HINSTANCE instance, app::Shell& shell)
        : instance_(instance), boxes_(nullptr), links_(shell, boxes_), page_(instance, IDR_PAGE_32)
    {
        // An underline is only state in links_ until Paint runs again, so each change has to
        // invalidate the window.
        links_.SetUnderlineChanged([this](int, bool) { InvalidateRect(Handle(), nullptr, FALSE); });
    }

    void Run(HWND owner)
    {
        const std::vector<WORD> dialogTemplate = DialogTemplate(Wide(app::AboutTitle()));
        // The template is passed as a bare pointer into the vector, which therefore has to live
        // until the call returns.
        RunModal(instance_, owner, reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()));
    }

private:
    // Every message of the dialog's window.
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG:
            Made();
            return FALSE;  // the keyboard is given already
        case WM_CTLCOLORDLG:
            // This brush fills the dialog's background, so Paint only has to add what lies on top
            // of it.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        case WM_PAINT:
            return Painted([this](HDC dc) { Paint(dc); });
        case WM_COMMAND:
            // OK, Enter (OK is the default button) and Esc.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                EndDialog(Handle(), LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            EndDialog(Handle(), IDCANCEL);
            return 0;
        case WM_MOUSEMOVE:
            links_.MouseOver(SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        case WM_SETCURSOR:
            // Returning TRUE ends the handling of the message, so the hand is not replaced by the
            // default cursor. Elsewhere the message goes on to Default.
            if (const auto point = PointerInClient(wParam, lParam);
                point && SpotAt(*point).target == app::MoveTarget::Link) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // All three buttons are reported; the flag is true for the left one only.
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
        return Default(message, wParam, lParam);
    }

    // The order matters: LayOut moves the OK button, so the button must exist by then, and
    // centring uses the window size that LayOut has just set.
    void Made()
    {
        boxes_ = WindowsMessageBoxes(Handle());
        // For a child window the menu argument is its identifier, so a click arrives as WM_COMMAND
        // with IDOK. The button starts with no size and gets its place from LayOut.
        ok_ = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
                              Handle(), reinterpret_cast<HMENU>(IDOK), instance_, nullptr);
        LayOut();
        CentreOnOwnersMonitor();
        SetFocus(ok_);
        // What it draws reads before its OK button.
        readable_ = std::make_unique<accessibility::ReadableParts>(
            Handle(),
            accessibility::AboutParts({TextOf,
                                       [this](const layout::TextPlace& place) {
                                           // Measured afresh at each request, so the answer
                                           // follows the window's current DPI.
                                           HDC dc = GetDC(Handle());
                                           const RECT r = TextRect(dc, place);
                                           ReleaseDC(Handle(), dc);
                                           return r;
                                       },
                                       [this](int link) { links_.Open(link); }}),
            accessibility::PartsGo::BeforeWindows);
    }

    // The window's size and the OK button at the window's DPI.
    void LayOut() override
    {
        // Everything is computed from the current DPI and nothing from the previous layout, so
        // this can be run again after a change.
        const PixelScale scale(Dpi());
        const RECT ok = scale.Rect(layout::OkButton);
        MoveWindow(ok_, ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top, TRUE);
        // The button paints itself with the font it was last sent, so it needs a new one for each
        // DPI.
        SendMessageW(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont(app::fonts::Button, Dpi())), TRUE);
        FitClientArea(layout::ClientWidth, layout::ClientHeight, Style, ExStyle);
        InvalidateRect(Handle(), nullptr, TRUE);
    }

    void CentreOnOwnersMonitor()
    {
        RECT outer;
        GetWindowRect(Handle(), &outer);
        const int width = outer.right - outer.left, height = outer.bottom - outer.top;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // For a popup window GetParent returns the owner. If the owner is on no monitor, the
        // primary one is used.
        GetMonitorInfoW(MonitorFromWindow(GetParent(Handle()), MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& area = monitor.rcMonitor;
        // The monitor's own origin is added: on a screen spanning 1920 to 3840, a 400-pixel window
        // goes to 1920 + (1920 - 400) / 2 = 2680.
        SetWindowPos(Handle(), nullptr, area.left + (area.right - area.left - width) / 2,
                     area.top + (area.bottom - area.top - height) / 2, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }

    // Where a text stands: its box, cut to the text itself for one line.
    RECT TextRect(HDC dc, const layout::TextPlace& place) const
    {
        RECT r = PixelScale(Dpi()).Rect(place.box);
        if (place.sizing == layout::Sizing::Wrapped)
            return r;
        // The text extent depends on the selected font, so the one used for painting is selected
        // for measuring and the old one put back.
        HGDIOBJ old = SelectObject(dc, DesignFont(place.font, Dpi()));
        SIZE size;
        const std::wstring wide = Wide(TextOf(place));
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc, old);
        // A left-aligned text ends where its letters end, so the empty rest of its box does not
        // react as a link. A centred text does not start at r.left, so it keeps the full width of
        // the box.
        if (!place.centred)
            r.right = r.left + size.cx;
        // A box lower than its text grows: 13 pixels for a 16-pixel line become 16.
        r.bottom = std::max<LONG>(r.bottom, r.top + size.cy);
        return r;
    }

    // What the pointer meets at `point`.
    app::PointerSpot SpotAt(POINT point) const
    {
        HDC dc = GetDC(Handle());
        // Only the geometry is answered here; SpotUnder makes the spot from these answers.
        // PtInRect leaves out the right and bottom edges, so a box from 10 to 20 includes 19 but
        // not 20.
        const app::PointerSpot spot = app::SpotUnder([&](const app::AboutElement& element) {
            RECT r{};
            switch (element.kind) {
            case app::AboutElement::Kind::Text:
                r = TextRect(dc, layout::Texts[element.text]);
                break;
            case app::AboutElement::Kind::Page:
                r = PixelScale(Dpi()).Rect(layout::Page);
                break;
            case app::AboutElement::Kind::OkButton:
                r = PixelScale(Dpi()).Rect(layout::OkButton);
                break;
            }
            return PtInRect(&r, point) != FALSE;
        });
        ReleaseDC(Handle(), dc);
        return spot;
    }

    void Paint(HDC dc)
    {
        const PixelScale scale(Dpi());
        // The bands in the face colour, each with its etched line.
        const RECT band = scale.Rect(layout::LeftBand), bottom = scale.Rect(layout::BottomBand);
        FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
        FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
        // Only the left side of this narrow box is drawn. Its 30 twips are 2 pixels at 96 DPI,
        // enough for the dark and light lines of an etched edge.
        RECT down = scale.Rect({layout::LeftEdge, layout::EdgeTop, 30, layout::BottomEdge - layout::EdgeTop});
        DrawEdge(dc, &down, EDGE_ETCHED, BF_LEFT);
        RECT across = scale.Rect({layout::EdgeLeft, layout::BottomEdge, layout::EdgeRight - layout::EdgeLeft, 30});
        DrawEdge(dc, &across, EDGE_ETCHED, BF_TOP);
        page_.Draw(dc, scale.Rect(layout::Page), Dpi());
        // Otherwise each text would fill the area behind its letters with the background colour,
        // over the bands too.
        SetBkMode(dc, TRANSPARENT);
        for (const layout::TextPlace& place : layout::Texts) {
            // The link number is used only when the role is Link; other texts are never underlined
            // here.
            const bool underlined = place.role == layout::Role::Link && links_.Underlined(place.link);
            HGDIOBJ old = SelectObject(dc, DesignFont(place.font, Dpi(), underlined));
            SetTextColor(dc, ColourOf(place.colour));
            RECT r = scale.Rect(place.box);
            if (place.sizing != layout::Sizing::Wrapped)
                r.bottom = r.top + scale.ToPixels(15000);  // one line, never cut
            // DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter.
            // The temporary wide string lives until the call returns, so its pointer stays valid.
            DrawTextW(dc, Wide(TextOf(place)).c_str(), -1, &r, FormatOf(place) | DT_NOPREFIX | DT_NOCLIP);
            SelectObject(dc, old);
        }
    }

    HINSTANCE instance_;
    HWND ok_ = nullptr;
    // Members are constructed in the order they are declared, so this has to stay above links_,
    // whose constructor takes it. It has no owner window until Made assigns one.
    WindowsMessageBoxes boxes_;
    app::AboutLinks links_;
    DpiPicture page_;
    std::unique_ptr<accessibility::ReadableParts> readable_;  // made with the window, gone with it
};

}  // namespace

void OpenAboutDialog(HINSTANCE instance, HWND owner, app::Shell& shell)
{
    // The window object lives on the stack, so it has to stay in scope for the whole modal run.
    AboutWindow window(instance, shell);
    window.Run(owner);
}

}  // namespace klavion::win32
