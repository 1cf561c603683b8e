#include "frontends/win32/main_window.h"

#include <windowsx.h>

#include "app/exit_sequence.h"
#include "app/design/main_window_layout.h"
#include "app/startup_sequence.h"
#include "frontends/win32/fonts.h"
#include "frontends/win32/key_preview.h"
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
// Posted by the MIDI input's thread: something came in for the keys.
constexpr UINT InputArrived = WM_APP + 1;
// Posted by the worker's thread: something it opened waits to be applied.
constexpr UINT WorkFinished = WM_APP + 2;
// The output was opened afresh under the program (MidiOutput::SetRenewed).
constexpr UINT OutputRenewed = WM_APP + 3;

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, controls::MidiEngine& engine, app::Settings& settings)
    : instance_(instance), engine_(engine), settings_(settings), banner_(instance, IDR_BANNER_1, IDR_BANNER_2),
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
           OuterRect(client, Style, ExStyle, desktop.Dpi()), nullptr);

    strip_ = std::make_unique<ControlStrip>(instance, Handle(), engine_.controls);
    keys_ = std::make_unique<KeyboardView>(
        instance, Handle(),
        KeyboardView::Handlers{[this](int key) { input_->DragOver(key); }, [this] { input_->DragDrop(); }});
    LayOut();
    geometry_ = std::make_unique<DesktopGeometry>(Handle());
    notes_ = std::make_unique<Notes>(engine_.port, engine_.state, *keys_);
    input_ = std::make_unique<keyboard::InputMapping<KeyboardView>>(*notes_);
    inputKeys_ = std::make_unique<keyboard::InputKeys<KeyboardView>>(*keys_);
    keys_->SetTransposition(engine_.controls.Transposition());
    engine_.controls.SetTranspositionChanged([this](int semitones) {
        keys_->SetTransposition(semitones);
        inputKeys_->Show(semitones);
    });
    engine_.controls.SetView(strip_.get());
    // The pictures read as the buttons they work as, named as on Linux.
    const auto picture = [this](const wchar_t* name, Spot spot, const app::TwipsBox& box) {
        return accessibility::DrawnPart{name, ROLE_SYSTEM_PUSHBUTTON, L"Press",
                                        [this, box] { return PixelScale(Dpi()).Rect(box); },
                                        [this, spot] { Click(spot); }};
    };
    readable_ = std::make_unique<accessibility::ReadableParts>(
        Handle(),
        std::vector{picture(L"About Klavion", Spot::Banner, layout::Banner),
                    picture(L"Exit", Spot::ExitSign, layout::ExitSign)},
        accessibility::PartsGo::AfterWindows);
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
    // The bars show no more values.
    strip_.reset();
    // Gone while this object still hears it: its destruction runs the exit.
    if (Handle() != nullptr)
        DestroyWindow(Handle());
}

void MainWindow::LayOut()
{
    const PixelScale scale(Dpi());
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(DesignFont(app::fonts::MainWindow, Dpi())), FALSE);
    strip_->LayOut(Dpi());
    keys_->Place(scale.Rect(layout::Keyboard), Dpi());
    if (tip_)
        tip_->Place(BannerRect());
    FitClientArea(layout::ClientWidth, layout::ClientHeight, Style, ExStyle);
    InvalidateRect(Handle(), nullptr, TRUE);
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
    app::RunStartup(*geometry_, settings_, engine_);
    // The channel bar has the keyboard first, also once the window shows.
    focus_ = strip_->Bar(Control::Channel);
    SetFocus(focus_);
}

void MainWindow::Exit()
{
    if (!Ended())
        app::RunExit(*geometry_, settings_, engine_.port);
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
    if (!input_)
        return;
    if (const auto key = win32::PreviewKey(message, Handle())) {
        if (key->down)
            input_->KeyDown(key->keyCode, key->modifiers);
        else
            input_->KeyUp();
    }
}

void MainWindow::SetBannerTip(std::function<std::string()> tip)
{
    if (tip_)
        tip_->SetText(std::move(tip));
    else if (tip)
        tip_ = std::make_unique<BannerTip>(instance_, Handle(), BannerRect(), std::move(tip));
}

LRESULT MainWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return Painted([this](HDC dc) { Paint(dc); });
    case WM_NOTIFY:
        if (tip_ && tip_->Answer(lParam))
            return 0;
        break;
    case InputArrived:
        if (through_ != nullptr)
            inputKeys_->Take(*through_, engine_.controls.Transposition());
        return 0;
    case WorkFinished:
        if (worker_ != nullptr)
            worker_->Deliver();
        // A tip on the screen asks again what it says.
        if (tip_)
            tip_->Refresh();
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
        if (strip_)
            strip_->Scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        if (const auto point = PointerInClient(wParam, lParam); point && SpotAt(*point) != Spot::None) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        Click(SpotAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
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
        if (!Ended())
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
        const RECT strip = PixelScale(Dpi()).Rect(layout::StripFrame);
        const HWND under = ChildWindowFromPointEx(Handle(), client, CWP_SKIPINVISIBLE);
        if (!PtInRect(&strip, client) || (strip_ && strip_->IsBar(under)))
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

MainWindow::Spot MainWindow::SpotAt(POINT client) const
{
    const PixelScale scale(Dpi());
    const RECT banner = scale.Rect(layout::Banner), exitSign = scale.Rect(layout::ExitSign);
    if (PtInRect(&banner, client))
        return Spot::Banner;
    return PtInRect(&exitSign, client) ? Spot::ExitSign : Spot::None;
}

void MainWindow::Click(Spot spot)
{
    switch (spot) {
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
}

RECT MainWindow::BannerRect() const { return PixelScale(Dpi()).Rect(layout::Banner); }

void MainWindow::Paint(HDC dc)
{
    const PixelScale scale(Dpi());
    // The control strip's frame: an etched line.
    RECT frame = scale.Rect(layout::StripFrame);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    // The banner inside a plain black box, and the exit sign.
    RECT banner = scale.Rect(layout::Banner);
    FillRect(dc, &banner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int border = scale.ToPixels(BannerBorder);
    InflateRect(&banner, -border, -border);
    banner_.Draw(dc, banner, Dpi());
    exitSign_.Draw(dc, scale.Rect(layout::ExitSign), Dpi());
}

}  // namespace klavion::win32
