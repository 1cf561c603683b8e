#include "win32/main_window.h"

#include <windowsx.h>

#include <algorithm>

#include "app/exit_sequence.h"
#include "app/startup_sequence.h"
#include "keyboard/letter_table.h"
#include "win32/fonts.h"
#include "win32/resources.h"
#include "win32/twips.h"
#include "win32/window_class.h"
#include "win32/wide_text.h"

namespace klavion::win32 {

using controls::Control;

namespace {

constexpr const char* ClassName = "KlavionMainWindow";
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 8670;  // twips
constexpr int ClientHeight = 1935;
constexpr int CreatedLeft = 1365;  // client area's corner when created
constexpr int CreatedTop = 2160;
// The control strip's frame; the bars and labels are placed inside it.
constexpr int FrameLeft = 45, FrameTop = -45, FrameWidth = 5745, FrameHeight = 645;
constexpr RECT BannerTwips{5850, 90, 5850 + 2205, 90 + 435};
constexpr RECT ExitTwips{8115, 60, 8115 + 480, 60 + 480};
constexpr int BannerBorder = 2;  // pixels

RECT InFrame(RECT twips)
{
    return TwipsRect(FrameLeft + twips.left, FrameTop + twips.top, twips.right, twips.bottom);
}

RECT Pixels(RECT twips)
{
    return TwipsRect(twips.left, twips.top, twips.right - twips.left, twips.bottom - twips.top);
}

int ModifierState()
{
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
    RECT outer{0, 0, ToPixels(ClientWidth), ToPixels(ClientHeight)};
    AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
    hwnd_ = CreateWindowExA(ExStyle, ClassName, controls::InitialCaption, Style, ToPixels(CreatedLeft) + outer.left,
                            ToPixels(CreatedTop) + outer.top, outer.right - outer.left, outer.bottom - outer.top,
                            nullptr, nullptr, instance, this);
    RECT placed;
    GetWindowRect(hwnd_, &placed);
    corner_ = app::WindowCorner(TwipsPerPixel(), ToTwips(placed.top), ToTwips(placed.left));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont("MS Sans Serif", 8.25, true)), FALSE);

    BuildControlStrip();
    const RECT keyArea = TwipsRect(30, 615, keyboard::PanelWidth, keyboard::PanelHeight);
    keys_ = std::make_unique<KeyboardView>(
        instance, hwnd_, keyArea,
        KeyboardView::Handlers{[this](int key) { input_->DragOver(key); }, [this] { input_->DragDrop(); }});
    notes_ = std::make_unique<Notes>(engine_.port, engine_.state, *keys_);
    input_ = std::make_unique<keyboard::InputMapping<KeyboardView>>(*notes_);
    engine_.controls.SetView(this);
}

MainWindow::~MainWindow()
{
    engine_.controls.SetView(nullptr);
    for (int control = 0; control < controls::ControlCount; ++control)
        engine_.controls.Bar(static_cast<Control>(control)).SetDisplay({});
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

HWND MainWindow::PlaceLabel(const char* text, RECT twips, DWORD align, bool bold, bool grow)
{
    RECT r = InFrame(twips);
    HFONT font = DesignFont("MS Sans Serif", 8.25, bold);
    if (grow) {
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size;
        GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        r.right = std::max<LONG>(r.right, r.left + size.cx);
    }
    HWND label = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | align, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, hwnd_, nullptr, instance_, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

void MainWindow::BuildControlStrip()
{
    // Created in the tab order: channel, volume, octave, instrument, pan.
    const struct {
        Control control;
        RECT twips;  // left, top, width, height within the frame
    } bars[] = {
        {Control::Channel, {75, 330, 1335, 240}},   {Control::Velocity, {2430, 330, 1050, 240}},
        {Control::Octave, {1515, 330, 795, 240}},   {Control::Instrument, {4440, 330, 1185, 240}},
        {Control::Pan, {3585, 330, 735, 240}},
    };
    for (const auto& [control, twips] : bars) {
        const RECT r = InFrame(twips);
        HWND bar = CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, hwnd_, nullptr, instance_, nullptr);
        controls::ScrollBar& model = engine_.controls.Bar(control);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, model.Maximum(), 0, model.Value(), 0};
        SetScrollInfo(bar, SB_CTL, &info, FALSE);
        model.SetDisplay([bar](int value) { SetScrollPos(bar, SB_CTL, value, TRUE); });
        bars_[static_cast<int>(control)] = bar;
    }

    const auto value = [&](Control control, const char* text, RECT twips, bool bold) {
        valueLabels_[static_cast<int>(control)] = PlaceLabel(text, twips, SS_RIGHT, bold);
    };
    PlaceLabel("MIDI Channel:", {90, 120, 1020, 195}, SS_RIGHT, false, true);
    value(Control::Channel, "1", {1155, 120, 285, 225}, true);
    PlaceLabel("Octave:", {1530, 120, 570, 195}, SS_RIGHT, false, true);
    value(Control::Octave, "1", {2100, 120, 240, 225}, true);
    PlaceLabel("Volume:", {2445, 120, 570, 195}, SS_RIGHT, false, true);
    value(Control::Velocity, "100", {3030, 120, 465, 225}, true);
    PlaceLabel("L Pan R", {3600, 120, 735, 195}, SS_CENTER, true, true);
    PlaceLabel("Instrument", {4455, 120, 735, 195}, SS_LEFT, false, true);
    value(Control::Instrument, "1", {5280, 120, 375, 195}, true);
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
    hwnd_ = hwnd;
    switch (message) {
    case WM_PAINT:
        return Painted(hwnd_, [this](HDC dc) { Paint(dc); });
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_HSCROLL:
        Scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        if (const auto point = PointerInClient(hwnd_, wParam, lParam); point && OnPicture(*point)) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_LBUTTONUP: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT which;
        if (OnPicture(point, &which)) {
            if (which.left == BannerTwips.left) {
                LetGoOfInput();
                if (bannerClicked_)
                    bannerClicked_();
            } else {
                Exit();
            }
        }
        return 0;
    }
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
    case WM_SYSCOMMAND:
        // The window has a fixed size: it never becomes maximized.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE)
            return 0;
        break;
    case WM_CLOSE:
        Exit();
        return 0;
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
    controls::ScrollBar& model = engine_.controls.Bar(static_cast<Control>(found - bars_.begin()));
    int value = model.Value();
    switch (code) {
    case SB_LINELEFT: value -= 1; break;
    case SB_LINERIGHT: value += 1; break;
    case SB_PAGELEFT: value -= model.LargeStep(); break;
    case SB_PAGERIGHT: value += model.LargeStep(); break;
    case SB_LEFT: value = 0; break;
    case SB_RIGHT: value = model.Maximum(); break;
    case SB_THUMBTRACK: {
        // A thumb drag changes the value once, where the thumb is let go;
        // meanwhile only the thumb moves.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, SB_CTL, &info);
        SetScrollPos(bar, SB_CTL, info.nTrackPos, TRUE);
        return;
    }
    case SB_THUMBPOSITION: {
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, SB_CTL, &info);
        value = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    value = std::clamp(value, 0, model.Maximum());
    SetScrollPos(bar, SB_CTL, value, TRUE);
    model.Assign(value);
}

bool MainWindow::OnPicture(POINT client, RECT* which) const
{
    for (const RECT& twips : {BannerTwips, ExitTwips}) {
        const RECT r = Pixels(twips);
        if (PtInRect(&r, client)) {
            if (which != nullptr)
                *which = twips;
            return true;
        }
    }
    return false;
}

void MainWindow::Paint(HDC dc)
{
    // The control strip's frame: an etched line.
    RECT frame = TwipsRect(FrameLeft, FrameTop, FrameWidth, FrameHeight);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    // The banner inside a plain black box, and the exit sign.
    RECT banner = Pixels(BannerTwips);
    FillRect(dc, &banner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&banner, -BannerBorder, -BannerBorder);
    DrawPicture(dc, banner_, banner);
    DrawPicture(dc, exitSign_, Pixels(ExitTwips));
}

void MainWindow::ShowValue(Control control, const std::string& text)
{
    if (HWND label = valueLabels_.at(static_cast<int>(control)))
        SetWindowTextW(label, Wide(text).c_str());
}

void MainWindow::ShowCaption(const std::string& text) { SetWindowTextW(hwnd_, Wide(text).c_str()); }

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
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

bool MainWindow::IsNormalState() const { return !IsIconic(hwnd_) && !IsZoomed(hwnd_); }

void MainWindow::EndProgram()
{
    ended_ = true;
    PostQuitMessage(0);
}

}  // namespace klavion::win32
