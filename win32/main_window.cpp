/*
 * Builds the main window, turns its messages into calls on the engine and the keyboard input, and
 * shows what comes back. The constructor makes the window, the bars and labels, then the keyboard
 * panel, the notes and the input mapping; Load then runs the start-up. A bar's move goes from
 * WM_HSCROLL through Scrolled to the engine's model, and the position that yields goes back to the
 * native thumb. Closing, the exit sign and the session's end meet in Exit, which does nothing once
 * EndProgram has set ended_.
 */
#include "win32/main_window.h"

#include <windowsx.h>

#include <algorithm>

#include "app/exit_sequence.h"
#include "app/main_window_layout.h"
#include "app/startup_sequence.h"
#include "controls/scroll_moves.h"
#include "keyboard/letter_table.h"
#include "win32/fonts.h"
#include "win32/resources.h"
#include "win32/twips.h"
#include "win32/window_class.h"
#include "win32/wide_text.h"

namespace klavion::win32 {

using controls::Control;
namespace layout = app::main_window;

namespace {

constexpr const char* ClassName = "KlavionMainWindow";
// No sizing border and no maximize box, so the size stays as created. AdjustWindowRectEx and
// CreateWindowExA must get the same styles, or the client area comes out at another size than the
// layout's.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
constexpr int BannerBorder = 2;  // pixels

// A box of the control strip, which stands inside its frame.
RECT InFrame(layout::Box twips)
{
    return TwipsRect({layout::StripFrame.left + twips.left, layout::StripFrame.top + twips.top, twips.width,
                   twips.height});
}

DWORD StaticAlignment(layout::Align align)
{
    switch (align) {
    case layout::Align::Left:
        return SS_LEFT;
    case layout::Align::Centre:
        return SS_CENTER;
    case layout::Align::Right:
        break;
    }
    return SS_RIGHT;
}

int ModifierState()
{
    // A negative value has the high bit set, which means the key is down. GetKeyState answers as
    // of the message being handled, so the modifiers match the key press even when messages lag.
    return (GetKeyState(VK_SHIFT) < 0 ? keyboard::ShiftState : 0) |
           (GetKeyState(VK_CONTROL) < 0 ? keyboard::CtrlState : 0) |
           (GetKeyState(VK_MENU) < 0 ? keyboard::AltState : 0);
}

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto* areas = reinterpret_cast<std::vector<app::ScreenArea>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info))
        return TRUE;
    const RECT& r = info.rcMonitor;
    const app::ScreenArea area{ToTwips(r.left), ToTwips(r.top), ToTwips(r.right - r.left), ToTwips(r.bottom - r.top)};
    // The primary monitor first.
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        areas->insert(areas->begin(), area);
    else
        areas->push_back(area);
    return TRUE;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, controls::MidiEngine& engine, app::Settings& settings)
    : instance_(instance), engine_(engine), settings_(settings), corner_(TwipsPerPixel(), 0, 0)
{
    banner_ = LoadPicture(instance, ScreenDpi() >= 144 ? IDR_BANNER_2 : IDR_BANNER_1);
    exitSign_ = LoadPicture(instance, ScreenDpi() >= 144 ? IDR_EXIT_2 : IDR_EXIT_1);
    icon_ = LoadIconA(instance, MAKEINTRESOURCEA(IDI_KLAVION));

    RegisterWindowClass<MainWindow>(instance, ClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon_);

    // Created with its client area's corner there; the start-up then moves
    // the outer corner to the remembered position.
    const RECT client = TwipsRect({layout::CreatedLeft, layout::CreatedTop, layout::ClientWidth, layout::ClientHeight});
    RECT outer = client;
    AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
    // Messages arrive before this call returns: DispatchTo finds the object through the last
    // argument, and Receive runs while keys_ and input_ are still null.
    hwnd_ = CreateWindowExA(ExStyle, ClassName, controls::InitialCaption, Style, outer.left, outer.top,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, this);
    RECT placed;
    GetWindowRect(hwnd_, &placed);
    corner_ = app::WindowCorner(TwipsPerPixel(), ToTwips(placed.top), ToTwips(placed.left));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont(app::fonts::MainWindow)), FALSE);

    BuildControlStrip();
    // The handlers read input_ when they are called, not here, so it may be made after the panel.
    // The notes need the panel and the input mapping needs the notes, which fixes this order.
    keys_ = std::make_unique<KeyboardView>(
        instance, hwnd_, TwipsRect(layout::Keyboard),
        KeyboardView::Handlers{[this](int key) { input_->DragOver(key); }, [this] { input_->DragDrop(); }});
    notes_ = std::make_unique<Notes>(engine_.port, engine_.state, *keys_);
    input_ = std::make_unique<keyboard::InputMapping<KeyboardView>>(*notes_);
    engine_.controls.SetView(this);
}

MainWindow::~MainWindow()
{
    // The engine outlives the window, so it must drop its view and the bar callbacks first: they
    // hold this object and native handles that are about to go. DestroyWindow sends WM_DESTROY,
    // which may still run Exit, so it comes while the members are alive.
    engine_.controls.SetView(nullptr);
    for (int control = 0; control < controls::ControlCount; ++control)
        engine_.controls.Bar(static_cast<Control>(control)).SetDisplay({});
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

HWND MainWindow::PlaceLabel(const layout::LabelPlace& place)
{
    RECT r = InFrame(place.box);
    HFONT font = DesignFont(app::fonts::Label(place.bold));
    // A caption widens to the right when its text does not fit.
    if (!place.isValue) {
        // Measured in the label's own font, as a new device context starts with another. A text
        // 120 pixels wide in a box of 100 moves the right edge out by 20; the left edge stays.
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size;
        GetTextExtentPoint32A(dc, place.text, lstrlenA(place.text), &size);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        r.right = std::max<LONG>(r.right, r.left + size.cx);
    }
    HWND label = CreateWindowExA(0, "STATIC", place.text,
                                 WS_CHILD | WS_VISIBLE | SS_NOPREFIX | StaticAlignment(place.align), r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, hwnd_, nullptr, instance_, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

void MainWindow::BuildControlStrip()
{
    // Made in the tab order: a window's children take the Tab key in the
    // order they were made.
    for (const Control control : layout::TabOrder) {
        // Each control in TabOrder needs an entry in Bars, as the search result is used without a
        // check.
        const RECT r = InFrame(std::find_if(std::begin(layout::Bars), std::end(layout::Bars), [&](const auto& bar) {
                                   return bar.control == control;
                               })->box);
        HWND bar = CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, hwnd_, nullptr, instance_, nullptr);
        controls::ScrollBar& model = engine_.controls.Bar(control);
        // The range runs from 0 to the model's maximum with no page size set, so the thumb can
        // reach the maximum itself; a larger page would hold it short of that.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, model.Maximum(), 0, model.Value(), 0};
        SetScrollInfo(bar, SB_CTL, &info, FALSE);
        model.SetDisplay([bar](int value) { SetScrollPos(bar, SB_CTL, value, TRUE); });
        bars_[static_cast<int>(control)] = bar;
    }
    for (const layout::LabelPlace& place : layout::Labels) {
        HWND label = PlaceLabel(place);
        if (place.isValue)
            valueLabels_[static_cast<int>(place.control)] = label;
    }
}

void MainWindow::Load()
{
    app::RunStartup(*this, settings_, engine_);
    SetFocus(bars_[static_cast<int>(Control::Channel)]);
}

void MainWindow::Exit()
{
    if (!ended_)
        app::RunExit(*this, settings_, engine_.port);
}

void MainWindow::LetGoOfInput()
{
    if (keys_)
        keys_->EndDrag();
    if (input_)
        input_->WindowDeactivated();
}

void MainWindow::PreviewKey(const MSG& message)
{
    // A message counts when its window is this one or has it as root. A dialog is its own root, so
    // keys typed there play nothing.
    if (!input_ || (message.hwnd != hwnd_ && GetAncestor(message.hwnd, GA_ROOT) != hwnd_))
        return;
    // With Alt held, keys come as system keys: they play nothing, but a
    // release is a release.
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
        input_->KeyDown(static_cast<int>(message.wParam), ModifierState());
    else if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP)
        input_->KeyUp();
}

LRESULT MainWindow::Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Needed here because the first messages come before CreateWindowExA has returned the handle.
    hwnd_ = hwnd;
    switch (message) {
    case WM_PAINT:
        return Painted(hwnd_, [this](HDC dc) { Paint(dc); });
    case WM_CTLCOLORSTATIC:
        // The text background and the brush behind it get the same colour, so labels blend into
        // the window. The brush belongs to the system and must not be deleted.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_HSCROLL:
        Scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        // TRUE ends the handling here; DefWindowProcA would set the class's arrow again over the
        // hand.
        if (const auto point = PointerInClient(hwnd_, wParam, lParam); point && SpotAt(*point) != Spot::None) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        switch (SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        case Spot::Banner:
            // Held keys and a drag end before the callback runs, since whatever it opens may take
            // their releases.
            LetGoOfInput();
            if (bannerClicked_)
                bannerClicked_();
            break;
        case Spot::ExitSign:
            Exit();
            break;
        case Spot::None:
            break;
        }
        return 0;
    case WM_ENTERMENULOOP:
        // The system menu takes the keyboard and the pointer.
        LetGoOfInput();
        break;
    case WM_ACTIVATE:
        // The keyboard goes elsewhere; a drag goes on, as the pointer stays
        // ours until the button is let go.
        if (LOWORD(wParam) == WA_INACTIVE && input_)
            input_->WindowDeactivated();
        break;
    // The low four bits are the system's own: a double click on the caption arrives as 0xF032, and
    // the mask brings it back to SC_MAXIMIZE, 0xF030.
    case WM_SYSCOMMAND:
        // The window has a fixed size: it never becomes maximized.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE)
            return 0;
        break;
    // Not passed on to DefWindowProcA, which would destroy the window at once; the handle stays
    // valid while the exit runs.
    case WM_CLOSE:
        Exit();
        return 0;
    // wParam is zero when the session's end was called off, and the program then goes on.
    case WM_ENDSESSION:
        // The session ends (log off, shut down) and the process with it once
        // this returns: it ends as a close does, releasing what sounds and
        // saving the position.
        if (wParam)
            Exit();
        return 0;
    case WM_DESTROY:
        if (!ended_)
            Exit();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void MainWindow::Scrolled(HWND bar, int code)
{
    const auto found = std::find(bars_.begin(), bars_.end(), bar);
    if (found == bars_.end())
        return;
    using controls::ScrollMove;
    ScrollMove move;
    switch (code) {
    case SB_LINELEFT: move = ScrollMove::LineLeft; break;
    case SB_LINERIGHT: move = ScrollMove::LineRight; break;
    case SB_PAGELEFT: move = ScrollMove::PageLeft; break;
    case SB_PAGERIGHT: move = ScrollMove::PageRight; break;
    case SB_LEFT: move = ScrollMove::ToMinimum; break;
    case SB_RIGHT: move = ScrollMove::ToMaximum; break;
    case SB_THUMBTRACK: move = ScrollMove::ThumbTrack; break;
    case SB_THUMBPOSITION: move = ScrollMove::ThumbRelease; break;
    default: return;
    }
    // Where the thumb is dragged, which only the thumb's moves use.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    // Asked for because the message itself carries only 16 bits of the position.
    GetScrollInfo(bar, SB_CTL, &info);
    controls::ScrollBar& model = engine_.controls.Bar(static_cast<Control>(found - bars_.begin()));
    // A native bar does not keep a new position by itself; without this the thumb would spring
    // back on release.
    SetScrollPos(bar, SB_CTL, controls::MoveBar(model, move, info.nTrackPos), TRUE);
}

MainWindow::Spot MainWindow::SpotAt(POINT client) const
{
    const RECT banner = TwipsRect(layout::Banner), exitSign = TwipsRect(layout::ExitSign);
    if (PtInRect(&banner, client))
        return Spot::Banner;
    return PtInRect(&exitSign, client) ? Spot::ExitSign : Spot::None;
}

void MainWindow::Paint(HDC dc)
{
    // The control strip's frame: an etched line.
    RECT frame = TwipsRect(layout::StripFrame);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    // The banner inside a plain black box, and the exit sign.
    RECT banner = TwipsRect(layout::Banner);
    FillRect(dc, &banner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Shrunk by 2 pixels a side, so a box of 100 by 50 shows the picture at 96 by 46 with black
    // around it.
    InflateRect(&banner, -BannerBorder, -BannerBorder);
    DrawPicture(dc, banner_, banner);
    DrawPicture(dc, exitSign_, TwipsRect(layout::ExitSign));
}

void MainWindow::ShowValue(Control control, const std::string& text)
{
    if (HWND label = valueLabels_.at(static_cast<int>(control)))
        SetWindowTextW(label, Wide(text).c_str());
}

void MainWindow::ShowCaption(const std::string& text) { SetWindowTextW(hwnd_, Wide(text).c_str()); }

// Lasts until the next WM_SETCURSOR, so it holds only while the program is busy and handles no
// messages.
void MainWindow::SetBusyPointer(bool busy) { SetCursor(LoadCursor(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

float MainWindow::Top() const
{
    RECT r;
    GetWindowRect(hwnd_, &r);
    return corner_.Top(r.top);
}

float MainWindow::Left() const
{
    RECT r;
    GetWindowRect(hwnd_, &r);
    return corner_.Left(r.left);
}

void MainWindow::SetTop(float twips)
{
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int top = corner_.SetTop(twips, r.left);
    SetWindowPos(hwnd_, nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetLeft(float twips)
{
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int left = corner_.SetLeft(twips, r.top);
    SetWindowPos(hwnd_, nullptr, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<app::ScreenArea> MainWindow::Screens() const
{
    std::vector<app::ScreenArea> areas;
    // Runs the callback for the monitors before it returns, so the pointer to the local vector
    // stays valid.
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

bool MainWindow::IsNormalState() const { return !IsIconic(hwnd_) && !IsZoomed(hwnd_); }

void MainWindow::EndProgram()
{
    // Set before the loop ends, as the window is still there and its later WM_DESTROY must not run
    // the exit again. PostQuitMessage only posts; the loop stops when it comes to it.
    ended_ = true;
    PostQuitMessage(0);
}

}  // namespace klavion::win32
