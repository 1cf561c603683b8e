/*
 * Translates between a window's outer rectangle in pixels and the twips in which the application
 * keeps desktop positions. Reads and writes of the corner both take the window's present rectangle
 * and pass it through corner_, which starts from where the window stood at construction. The
 * conversions share DesktopScale, so window and screen positions can be compared.
 */
#include "frontends/win32/desktop_geometry.h"

#include "frontends/win32/dpi.h"

namespace klavion::win32 {

namespace {

RECT OuterOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

app::WindowCorner CornerAt(const RECT& placed)
{
    // At 96 DPI a pixel is 15 twips, so a window at top 100 is recorded at 1500; at 144 DPI a
    // pixel is 10 twips, giving 1000. The top is passed before the left.
    const PixelScale desktop = DesktopScale();
    return app::WindowCorner(desktop.TwipsPerPixel(), desktop.ToTwips(placed.top), desktop.ToTwips(placed.left));
}

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto* areas = reinterpret_cast<std::vector<app::ScreenArea>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Returning TRUE goes on with the next monitor; FALSE would end the enumeration and lose the
    // rest.
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    // The whole monitor, taskbar included, not just the work area.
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

PixelScale DesktopScale() { return PixelScale(SystemDpi()); }

DesktopGeometry::DesktopGeometry(HWND window) : window_(window), corner_(CornerAt(OuterOf(window))) {}

// Windows sets the pointer again at the next WM_SETCURSOR, so this one lasts only until the mouse
// moves over a window that answers it.
void DesktopGeometry::SetBusyPointer(bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

float DesktopGeometry::Top() const { return corner_.Top(OuterOf(window_).top); }

float DesktopGeometry::Left() const { return corner_.Left(OuterOf(window_).left); }

void DesktopGeometry::SetTop(float twips)
{
    const RECT r = OuterOf(window_);
    // corner_ takes the twips together with the edge that stays, and returns the pixel to move to.
    // Size, stacking order and activation are left alone.
    const int top = corner_.SetTop(twips, r.left);
    SetWindowPos(window_, nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DesktopGeometry::SetLeft(float twips)
{
    const RECT r = OuterOf(window_);
    const int left = corner_.SetLeft(twips, r.top);
    SetWindowPos(window_, nullptr, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<app::ScreenArea> DesktopGeometry::Screens() const
{
    std::vector<app::ScreenArea> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

bool DesktopGeometry::IsNormalState() const { return !IsIconic(window_) && !IsZoomed(window_); }

void DesktopGeometry::EndProgram()
{
    // PostQuitMessage only queues WM_QUIT and returns, so code after this call still runs; the
    // flag lets it find out through Ended().
    ended_ = true;
    PostQuitMessage(0);
}

}  // namespace klavion::win32
