// The Windows front-end's window base: a window moved to a monitor of
// another DPI (WM_DPICHANGED) stands where Windows suggests and is laid out
// afresh at the new DPI, for a window and a modal dialog alike, without the
// window's own handling hearing the message; its client area is then sized
// in twips at that DPI (1440 twips to the inch).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontends/win32/window.h"

namespace {

using klavion::win32::Window;

constexpr int WidthTwips = 3000, HeightTwips = 1500;  // 200 x 100 pixels at 96 dpi
// A frameless window: its outer rectangle is its client area.
constexpr DWORD Style = WS_POPUP;

struct Change {
    int dpi;
    RECT suggested;  // screen pixels
    int width, height;  // the client area the layout then asks for, in pixels
};
// 3000 x 1500 twips are 2.083 x 1.042 inches.
const Change Changes[] = {
    {120, {10, 20, 300, 200}, 250, 125},
    {144, {40, 30, 500, 300}, 300, 150},
    {192, {0, 0, 640, 480}, 400, 200},
};

// A window that notes what the base does with it.
class NotingWindow : public Window {
public:
    std::vector<int> layOutDpis;  // Dpi() at each LayOut
    RECT standingAtLayOut{};      // where the window stood when last laid out
    int dpiChangesHeard = 0;      // WM_DPICHANGED reaching Receive

protected:
    void LayOut() override
    {
        layOutDpis.push_back(Dpi());
        GetWindowRect(Handle(), &standingAtLayOut);
        FitClientArea(WidthTwips, HeightTwips, Style, 0);
    }

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DPICHANGED)
            ++dpiChangesHeard;
        return Default(message, wParam, lParam);
    }
};

class PlainWindow final : public NotingWindow {
public:
    PlainWindow()
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        RegisterWindowClass(instance, L"KlavionDpiTestWindow", nullptr);
        Create(instance, L"KlavionDpiTestWindow", L"", Style, 0, {0, 0, 100, 100}, nullptr);
    }
};

// A modal dialog that, once made, is told of each change and ends.
class Dialog final : public NotingWindow {
public:
    std::vector<RECT> clientAfter;  // its client area after each change
    std::vector<RECT> standing;     // where it stood when laid out after each change
    int dpiWhenMade = 0;

    void Run()
    {
        std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);  // no menu, the dialog class, no title
        DLGTEMPLATE header{};
        header.style = Style;
        header.cx = 50;
        header.cy = 50;
        std::memcpy(words.data(), &header, sizeof header);
        RunModal(GetModuleHandleW(nullptr), nullptr, reinterpret_cast<const DLGTEMPLATE*>(words.data()));
    }

private:
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_INITDIALOG)
            return NotingWindow::Receive(message, wParam, lParam);
        dpiWhenMade = Dpi();
        for (const Change& change : Changes) {
            RECT suggested = change.suggested;
            SendMessageW(Handle(), WM_DPICHANGED, MAKEWPARAM(change.dpi, change.dpi),
                         reinterpret_cast<LPARAM>(&suggested));
            RECT client;
            GetClientRect(Handle(), &client);
            clientAfter.push_back(client);
            standing.push_back(standingAtLayOut);
        }
        EndDialog(Handle(), IDOK);
        return TRUE;
    }
};

std::string Describe(const Change& change) { return "to " + std::to_string(change.dpi) + " dpi"; }

TEST(WindowDpi, AWindowMadeTakesItsMonitorsDpi)
{
    PlainWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_EQ(window.Dpi(), klavion::win32::WindowDpi(window.Handle()));
}

TEST(WindowDpi, AWindowIsLaidOutAfreshWhereWindowsSuggests)
{
    PlainWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    for (const Change& change : Changes) {
        SCOPED_TRACE(Describe(change));
        window.layOutDpis.clear();
        RECT suggested = change.suggested;
        EXPECT_EQ(SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(change.dpi, change.dpi),
                               reinterpret_cast<LPARAM>(&suggested)),
                  0);
        EXPECT_EQ(window.Dpi(), change.dpi);
        EXPECT_EQ(window.layOutDpis, std::vector<int>{change.dpi});
        EXPECT_TRUE(EqualRect(&window.standingAtLayOut, &change.suggested));
        RECT client, outer;
        GetClientRect(window.Handle(), &client);
        GetWindowRect(window.Handle(), &outer);
        EXPECT_EQ(client.right, change.width);
        EXPECT_EQ(client.bottom, change.height);
        // The corner Windows suggested is kept.
        EXPECT_EQ(outer.left, change.suggested.left);
        EXPECT_EQ(outer.top, change.suggested.top);
    }
    EXPECT_EQ(window.dpiChangesHeard, 0);
}

TEST(WindowDpi, ADialogIsLaidOutAfreshAsAWindowIs)
{
    Dialog dialog;
    dialog.Run();
    EXPECT_NE(dialog.dpiWhenMade, 0);
    std::vector<int> dpis;
    for (const Change& change : Changes)
        dpis.push_back(change.dpi);
    EXPECT_EQ(dialog.layOutDpis, dpis);
    ASSERT_EQ(dialog.clientAfter.size(), std::size(Changes));
    for (std::size_t i = 0; i < std::size(Changes); ++i) {
        SCOPED_TRACE(Describe(Changes[i]));
        EXPECT_TRUE(EqualRect(&dialog.standing[i], &Changes[i].suggested));
        EXPECT_EQ(dialog.clientAfter[i].right, Changes[i].width);
        EXPECT_EQ(dialog.clientAfter[i].bottom, Changes[i].height);
    }
    EXPECT_EQ(dialog.dpiChangesHeard, 0);
}

}  // namespace
