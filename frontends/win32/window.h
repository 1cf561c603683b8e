#pragma once
// A window that belongs to an object: the object makes it (or runs it as a
// modal dialog), hears every message of it through Receive, and knows it
// gone after WM_NCDESTROY, when the window forgets the object too. An object
// that goes first takes its window with it, without hearing its last
// messages: no message ever reaches an object that is gone.
#include <windows.h>

#include <optional>

namespace klavion::win32 {

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window, or nullptr once it has gone.
    HWND Handle() const { return hwnd_; }

protected:
    Window() = default;
    virtual ~Window();

    // Registers `name` for windows that belong to a Window, once per process.
    static void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, HBRUSH background,
                                    HICON icon = nullptr);
    // Makes this object's window, of a class RegisterWindowClass registered.
    void Create(HINSTANCE instance, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                const RECT& outer, HWND parent);
    // Runs this object as a modal dialog over `owner` (disabled meanwhile)
    // made from `dialogTemplate`; returns what EndDialog was given, once the
    // window has gone. Receive hears WM_INITDIALOG first.
    INT_PTR RunModal(HINSTANCE instance, HWND owner, const DLGTEMPLATE* dialogTemplate);

    // Every message of the window. What it does not answer goes to Default.
    virtual LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What the window does by itself: DefWindowProc, or for a dialog the
    // dialog manager's handling.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // Answers WM_PAINT: `paint(dc)` draws what needs it.
    template <typename Paint>
    LRESULT Painted(Paint paint)
    {
        PAINTSTRUCT paintStruct;
        HDC dc = BeginPaint(hwnd_, &paintStruct);
        paint(dc);
        EndPaint(hwnd_, &paintStruct);
        return 0;
    }
    // For WM_SETCURSOR: where the pointer is in the client area, when it is
    // over that area of this window itself (not a child, not the frame).
    std::optional<POINT> PointerInClient(WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);
    void Detach();

    HWND hwnd_ = nullptr;
    bool dialog_ = false;
    bool defaulted_ = false;  // a dialog's Receive left the message to the dialog manager
};

}  // namespace klavion::win32
