/*
 * Answers DPI questions with the newer user32 calls where the system has them, and with older ones
 * where it does not. The newer functions are looked up by name at run time, because linking to
 * them directly would keep the program from starting on a system without them.
 */
#include "frontends/win32/dpi.h"

namespace klavion::win32 {

namespace {

// A function of user32 that older systems lack, looked up once.
template <typename Function>
Function* User32(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    // Through the type that stands for any function: GCC warns otherwise.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

int ScreenDcDpi()
{
    HDC screen = GetDC(nullptr);
    const int found = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return found > 0 ? found : DefaultDpi;
}

}  // namespace

int WindowDpi(HWND window)
{
    static auto* const getDpiForWindow = User32<UINT WINAPI(HWND)>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        // GetDpiForWindow returns 0 for an invalid window, which then falls through to the
        // system's DPI.
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    return SystemDpi();
}

int SystemDpi()
{
    // The first call fixes the value for the life of the process.
    static const int dpi = [] {
        static auto* const getDpiForSystem = User32<UINT WINAPI()>("GetDpiForSystem");
        if (getDpiForSystem != nullptr)
            return static_cast<int>(getDpiForSystem());
        return ScreenDcDpi();
    }();
    return dpi;
}

RECT OuterRect(RECT client, DWORD style, DWORD exStyle, int dpi)
{
    static auto* const adjustForDpi =
        User32<BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    // The rectangle is a copy, grown in place. FALSE means no menu bar is counted. For a framed
    // window, a client area at 0,0 comes back with negative left and top.
    if (adjustForDpi == nullptr || !adjustForDpi(&client, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

}  // namespace klavion::win32
