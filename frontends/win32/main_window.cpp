#include "frontends/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "app/exit_sequence.h"
#include "app/design/main_window_layout.h"
#include "app/startup_sequence.h"
#include "core/controls/scroll_moves.h"
#include "core/keyboard/letter_table.h"
#include "frontends/win32/dpi.h"
#include "frontends/win32/fonts.h"
#include "frontends/win32/resources.h"
#include "frontends/win32/twips.h"
#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

using controls::Control;
namespace layout = app::main_window;

namespace {

constexpr const wchar_t* ClassName = L"KlavionMainWindow";
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
constexpr int BannerBorder = 30;  // twips: 2 pixels at 96 dpi
constexpr UINT_PTR BannerTool = 1;
// Posted by the MIDI input's thread: something came in for the keys.
constexpr UINT InputArrived = WM_APP + 1;
// Posted by the worker's thread: something it opened waits to be applied.
constexpr UINT WorkFinished = WM_APP + 2;
// The output was opened afresh under the program (MidiOutput::SetRenewed).
constexpr UINT OutputRenewed = WM_APP + 3;

// The labels' font.

// A box of the control strip, which stands inside its frame.
RECT InFrame(const PixelScale& scale, layout::Box twips)
{
    return scale.Rect({layout::StripFrame.left + twips.left, layout::StripFrame.top + twips.top, twips.width,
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

int TextWidth(HWND window, HFONT font, const char* text)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

void Move(HWND window, const RECT& r) { MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); }

int ModifierState()
{
    return (GetKeyState(VK_SHIFT) < 0 ? keyboard::ShiftState : 0) |
           (GetKeyState(VK_CONTROL) < 0 ? keyboard::CtrlState : 0) |
           (GetKeyState(VK_MENU) < 0 ? keyboard::AltState : 0);
}

// Positions on the desktop are measured at the system's DPI on every
// monitor, so that a position reads the same wherever the window stands and
// the monitors' areas are measured as it is.
PixelScale DesktopScale() { return PixelScale(SystemDpi()); }

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto* areas = reinterpret_cast<std::vector<app::ScreenArea>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    const RECT& r = info.rcMonitor;
    const PixelScale desktop = DesktopScale();
    const app::ScreenArea area{desktop.ToTwips(r.left), desktop.ToTwips(r.top), desktop.ToTwips(r.right - r.left),
                               desktop.ToTwips(r.bottom - r.top)};
    // The primary monitor first.
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        areas->insert(areas->begin(), area);
    else
        areas->push_back(area);
    return TRUE;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, controls::MidiEngine& engine, app::Settings& settings)
    : instance_(instance), engine_(engine), settings_(settings), dpi_(SystemDpi()),
      corner_(DesktopScale().TwipsPerPixel(), 0, 0), banner_(instance, IDR_BANNER_1, IDR_BANNER_2),
      exitSign_(instance, IDR_EXIT_1, IDR_EXIT_2)
{
    icon_ = LoadIconW(instance, MAKEINTRESOURCEW(IDI_KLAVION));
    RegisterWindowClass(instance, ClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon_);

    // Made with its client area's corner there; the start-up then moves the
    // outer corner to the remembered position. The size follows once the
    // window knows the DPI of the monitor it stands on.
    const PixelScale desktop = DesktopScale();
    const RECT client =
        desktop.Rect({layout::CreatedLeft, layout::CreatedTop, layout::ClientWidth, layout::ClientHeight});
    Create(instance, ClassName, Wide(controls::InitialCaption).c_str(), Style, ExStyle,
           OuterRect(client, Style, ExStyle, dpi_), nullptr);
    dpi_ = WindowDpi(Handle());

    BuildControlStrip();
    keys_ = std::make_unique<KeyboardView>(
        instance, Handle(),
        KeyboardView::Handlers{[this](int key) { input_->DragOver(key); }, [this] { input_->DragDrop(); }});
    LayOut();
    RECT placed;
    GetWindowRect(Handle(), &placed);
    corner_ = app::WindowCorner(desktop.TwipsPerPixel(), desktop.ToTwips(placed.top), desktop.ToTwips(placed.left));
    notes_ = std::make_unique<Notes>(engine_.port, engine_.state, *keys_);
    input_ = std::make_unique<keyboard::InputMapping<KeyboardView>>(*notes_);
    inputKeys_ = std::make_unique<keyboard::InputKeys<KeyboardView>>(*keys_);
    keys_->SetTransposition(engine_.controls.Transposition());
    engine_.controls.SetTranspositionChanged([this](int semitones) {
        keys_->SetTransposition(semitones);
        inputKeys_->Show(semitones);
    });
    engine_.controls.SetView(this);
}

MainWindow::~MainWindow()
{
    engine_.controls.SetView(nullptr);
    engine_.controls.SetTranspositionChanged({});
    // The output's thread posts no more once this returns.
    engine_.port.SetRenewed({});
    // The input's thread posts no more once this returns.
    if (through_ != nullptr)
        through_->SetWake({});
    if (worker_ != nullptr)
        worker_->SetWake({});
    for (int control = 0; control < controls::ControlCount; ++control)
        engine_.controls.Bar(static_cast<Control>(control)).SetDisplay({});
    // Gone while this object still hears it: its destruction runs the exit.
    if (Handle() != nullptr)
        DestroyWindow(Handle());
}

void MainWindow::BuildControlStrip()
{
    // Made in the tab order: a window's children take the Tab key in the
    // order they were made.
    for (const Control control : layout::TabOrder) {
        HWND bar = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 0, 0, 0,
                                   0, Handle(), nullptr, instance_, nullptr);
        controls::ScrollBar& model = engine_.controls.Bar(control);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, model.Maximum(), 0, model.Value(), 0};
        SetScrollInfo(bar, SB_CTL, &info, FALSE);
        auto& readable = readableBars_[static_cast<int>(control)];
        readable = std::make_unique<accessibility::ReadableBar>(bar, control, model);
        model.SetDisplay([bar, &readable](int value) {
            SetScrollPos(bar, SB_CTL, value, TRUE);
            readable->ValueChanged();
        });
        bars_[static_cast<int>(control)] = bar;
    }
    for (std::size_t i = 0; i < std::size(layout::Labels); ++i) {
        const layout::LabelPlace& place = layout::Labels[i];
        labels_[i] = CreateWindowExW(0, L"STATIC", Wide(place.text).c_str(),
                                     WS_CHILD | WS_VISIBLE | SS_NOPREFIX | StaticAlignment(place.align), 0, 0, 0, 0,
                                     Handle(), nullptr, instance_, nullptr);
        if (place.isValue)
            valueLabels_[static_cast<int>(place.control)] = labels_[i];
    }
}

void MainWindow::LayOut()
{
    const PixelScale scale(dpi_);
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont(app::fonts::MainWindow, dpi_)), FALSE);
    for (const layout::BarPlace& place : layout::Bars)
        Move(bars_[static_cast<int>(place.control)], InFrame(scale, place.box));
    PlaceLabels();
    keys_->Place(scale.Rect(layout::Keyboard), dpi_);
    if (tips_ != nullptr) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = Handle();
        tool.uId = BannerTool;
        tool.rect = BannerRect();
        SendMessageW(tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The client area's size at this DPI, its outer corner kept.
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const RECT sized = OuterRect(scale.Rect({0, 0, layout::ClientWidth, layout::ClientHeight}), Style, ExStyle, dpi_);
    SetWindowPos(Handle(), nullptr, outer.left, outer.top, sized.right - sized.left, sized.bottom - sized.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void MainWindow::PlaceLabels()
{
    const PixelScale scale(dpi_);
    // Where each bar's caption text ends: its value label starts no further
    // left, whatever the fonts at this DPI make of the caption's width.
    std::array<LONG, controls::ControlCount> captionEnd{};
    for (std::size_t i = 0; i < std::size(layout::Labels); ++i) {
        const layout::LabelPlace& place = layout::Labels[i];
        const int control = static_cast<int>(place.control);
        const HFONT font = DesignFont(app::fonts::Label(place.bold), dpi_);
        RECT r = InFrame(scale, place.box);
        if (place.isValue) {
            r.left = std::max(r.left, captionEnd[control]);
        } else {
            // A caption widens to the right when its text does not fit.
            r.right = std::max<LONG>(r.right, r.left + TextWidth(Handle(), font, place.text));
            captionEnd[control] = r.right;
        }
        SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        Move(labels_[i], r);
    }
}

void MainWindow::ShowInput(midi::InputThrough& through)
{
    through_ = &through;
    // The input's thread only posts; the window takes what waits on its
    // own thread.
    HWND window = Handle();
    through.SetWake([window] { PostMessageW(window, InputArrived, 0, 0); });
}

void MainWindow::TakeWork(app::Worker& worker)
{
    worker_ = &worker;
    HWND window = Handle();
    worker.SetWake([window] { PostMessageW(window, WorkFinished, 0, 0); });
}

void MainWindow::Load()
{
    // An output opened afresh under the program only posts; the window
    // answers on its own thread.
    HWND window = Handle();
    engine_.port.SetRenewed([window] { PostMessageW(window, OutputRenewed, 0, 0); });
    app::RunStartup(*this, settings_, engine_);
    // The channel bar has the keyboard first, also once the window shows.
    focus_ = bars_[static_cast<int>(Control::Channel)];
    SetFocus(focus_);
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
    if (!input_ || (message.hwnd != Handle() && GetAncestor(message.hwnd, GA_ROOT) != Handle()))
        return;
    // With Alt held, keys come as system keys: they play nothing, but a
    // release is a release.
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
        input_->KeyDown(static_cast<int>(message.wParam), ModifierState());
    else if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP)
        input_->KeyUp();
}

void MainWindow::SetBannerTip(std::function<std::string()> tip)
{
    bannerTip_ = std::move(tip);
    if (tips_ != nullptr || !bannerTip_)
        return;
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, instance_,
                            nullptr);
    // The text is asked for each time the tip shows (TTN_GETDISPINFOW).
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = BannerTool;
    tool.rect = BannerRect();
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT MainWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return Painted([this](HDC dc) { Paint(dc); });
    case WM_NOTIFY:
        if (auto* asked = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            asked->hdr.hwndFrom == tips_ && asked->hdr.code == TTN_GETDISPINFOW) {
            // An empty text shows no tip.
            bannerTipText_ = Wide(bannerTip_ ? bannerTip_() : std::string());
            asked->lpszText = bannerTipText_.data();
            return 0;
        }
        break;
    case InputArrived:
        if (through_ != nullptr)
            inputKeys_->Take(*through_, engine_.controls.Transposition());
        return 0;
    case WorkFinished:
        if (worker_ != nullptr)
            worker_->Deliver();
        // A tip on the screen asks again what it says.
        if (tips_ != nullptr)
            SendMessageW(tips_, TTM_UPDATE, 0, 0);
        return 0;
    case OutputRenewed:
        // What a new output hears first, then the held keys let go: the
        // new output never sounded them, but what they reached may still.
        engine_.controls.SendChannelSound();
        LetGoOfInput();
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_HSCROLL:
        Scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        if (const auto point = PointerInClient(wParam, lParam); point && SpotAt(*point) != Spot::None) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        switch (SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        case Spot::Banner:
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
    case WM_CONTEXTMENU:
        if (ContextMenu(reinterpret_cast<HWND>(wParam), lParam))
            return 0;
        break;
    case WM_ENTERMENULOOP:
        // The system menu takes the keyboard and the pointer.
        LetGoOfInput();
        break;
    case WM_ACTIVATE:
        if (Activated(wParam))
            return 0;  // not the default, which gives the keyboard to the window itself
        break;
    case WM_SETFOCUS:
        // The window itself takes no keys: the keyboard goes on to its
        // control (a window restored from the taskbar gets it so).
        if (focus_ != nullptr && IsWindow(focus_))
            SetFocus(focus_);
        return 0;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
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
    return Default(message, wParam, lParam);
}

bool MainWindow::Activated(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        // The keyboard goes elsewhere; a drag goes on, as the pointer stays
        // ours until the button is let go.
        if (input_)
            input_->WindowDeactivated();
        // The control that has the keyboard gets it back when the window is
        // active again (after another program, or a dialog of this one).
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(Handle(), focus))
            focus_ = focus;
        return false;
    }
    if (focus_ == nullptr || HIWORD(wParam) != 0 || !IsWindow(focus_))  // none, or minimized
        return false;
    SetFocus(focus_);
    return true;
}

void MainWindow::DpiChanged(int dpi, const RECT& suggested)
{
    dpi_ = dpi;
    // Where Windows suggests, so that the window stays under the pointer
    // that drags it across; LayOut then makes the client area exact.
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();
}

bool MainWindow::ContextMenu(HWND from, LPARAM screen)
{
    POINT point{GET_X_LPARAM(screen), GET_Y_LPARAM(screen)};
    if (screen == -1) {
        // From the keyboard: under the control that has it, or at the
        // window's top left.
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) {
            RECT r;
            GetWindowRect(focus, &r);
            point = {r.left, r.bottom};
        } else {
            point = {0, 0};
            ClientToScreen(Handle(), &point);
        }
    } else if (from == Handle()) {
        // A right click on the window itself: on the control strip's
        // background (its labels let the pointer through), not on a bar,
        // which some systems report as the window's.
        POINT client = point;
        ScreenToClient(Handle(), &client);
        const RECT strip = PixelScale(dpi_).Rect(layout::StripFrame);
        const HWND under = ChildWindowFromPointEx(Handle(), client, CWP_SKIPINVISIBLE);
        if (!PtInRect(&strip, client) || std::find(bars_.begin(), bars_.end(), under) != bars_.end())
            return false;
    } else if (keys_ == nullptr || from != keys_->Handle()) {
        return false;  // a control's own menu
    }
    if (!menuRequested_)
        return false;
    LetGoOfInput();
    menuRequested_(point);
    return true;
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
    GetScrollInfo(bar, SB_CTL, &info);
    controls::ScrollBar& model = engine_.controls.Bar(static_cast<Control>(found - bars_.begin()));
    SetScrollPos(bar, SB_CTL, controls::MoveBar(model, move, info.nTrackPos), TRUE);
}

MainWindow::Spot MainWindow::SpotAt(POINT client) const
{
    const PixelScale scale(dpi_);
    const RECT banner = scale.Rect(layout::Banner), exitSign = scale.Rect(layout::ExitSign);
    if (PtInRect(&banner, client))
        return Spot::Banner;
    return PtInRect(&exitSign, client) ? Spot::ExitSign : Spot::None;
}

RECT MainWindow::BannerRect() const { return PixelScale(dpi_).Rect(layout::Banner); }

void MainWindow::Paint(HDC dc)
{
    const PixelScale scale(dpi_);
    // The control strip's frame: an etched line.
    RECT frame = scale.Rect(layout::StripFrame);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    // The banner inside a plain black box, and the exit sign.
    RECT banner = scale.Rect(layout::Banner);
    FillRect(dc, &banner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int border = scale.ToPixels(BannerBorder);
    InflateRect(&banner, -border, -border);
    banner_.Draw(dc, banner, dpi_);
    exitSign_.Draw(dc, scale.Rect(layout::ExitSign), dpi_);
}

void MainWindow::ShowValue(Control control, const std::string& text)
{
    if (HWND label = valueLabels_.at(static_cast<int>(control)))
        SetWindowTextW(label, Wide(text).c_str());
}

void MainWindow::ShowCaption(const std::string& text) { SetWindowTextW(Handle(), Wide(text).c_str()); }

void MainWindow::SetBusyPointer(bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

float MainWindow::Top() const
{
    RECT r;
    GetWindowRect(Handle(), &r);
    return corner_.Top(r.top);
}

float MainWindow::Left() const
{
    RECT r;
    GetWindowRect(Handle(), &r);
    return corner_.Left(r.left);
}

void MainWindow::SetTop(float twips)
{
    RECT r;
    GetWindowRect(Handle(), &r);
    const int top = corner_.SetTop(twips, r.left);
    SetWindowPos(Handle(), nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetLeft(float twips)
{
    RECT r;
    GetWindowRect(Handle(), &r);
    const int left = corner_.SetLeft(twips, r.top);
    SetWindowPos(Handle(), nullptr, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<app::ScreenArea> MainWindow::Screens() const
{
    std::vector<app::ScreenArea> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

bool MainWindow::IsNormalState() const { return !IsIconic(Handle()) && !IsZoomed(Handle()); }

void MainWindow::EndProgram()
{
    ended_ = true;
    PostQuitMessage(0);
}

}  // namespace klavion::win32
