// The Windows main window's key preview: which messages taken from the
// queue it sees as keys pressed or released in the window, and with which
// modifiers; everything else goes by unseen.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "core/keyboard/letter_table.h"
#include "frontends/win32/key_preview.h"

namespace {

using klavion::win32::PreviewKey;

// A window with a control in it, and another window beside it.
class KeyPreview : public testing::Test {
protected:
    void SetUp() override
    {
        // STATIC is a class Windows registers itself, so the test needs none of its own; without
        // WS_VISIBLE nothing appears on the screen.
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        control_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, window_, nullptr, nullptr, nullptr);
        other_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window_ && control_ && other_);
        // Hold overwrites this thread's whole key table, so it is kept here for TearDown to put
        // back.
        GetKeyboardState(saved_);
    }
    void TearDown() override
    {
        SetKeyboardState(saved_);
        DestroyWindow(other_);
        // Destroying a window destroys its children too, so control_ needs no call of its own.
        DestroyWindow(window_);
    }

    // Holds the keys in `held` (virtual-key codes), and only those.
    static void Hold(std::initializer_list<int> held)
    {
        // Starting from zeros releases every key a former case held; the high bit, 0x80, marks a
        // key as down.
        BYTE state[256] = {};
        for (const int key : held)
            state[key] = 0x80;
        SetKeyboardState(state);
    }

    enum class To { Window, Control, OtherWindow, Thread };
    HWND Handle(To to) const
    {
        switch (to) {
        case To::Window: return window_;
        case To::Control: return control_;
        case To::OtherWindow: return other_;
        // A message posted to a thread rather than a window carries a null hwnd, which is what
        // falls out of the switch here.
        case To::Thread: break;
        }
        return nullptr;
    }

    HWND window_ = nullptr, control_ = nullptr, other_ = nullptr;
    BYTE saved_[256] = {};
};

enum class Seen { Down, Up, Nothing };

TEST_F(KeyPreview, SeesKeysForTheWindowAndItsControlsOnly)
{
    struct Case {
        const char* name;
        To to;
        UINT message;
        Seen seen;
    };
    const Case cases[] = {
        {"a key pressed in the window", To::Window, WM_KEYDOWN, Seen::Down},
        {"a key pressed in a control", To::Control, WM_KEYDOWN, Seen::Down},
        {"a key pressed with Alt held", To::Control, WM_SYSKEYDOWN, Seen::Down},
        {"a key released in a control", To::Control, WM_KEYUP, Seen::Up},
        {"a key released with Alt held", To::Window, WM_SYSKEYUP, Seen::Up},
        {"the character a key typed", To::Control, WM_CHAR, Seen::Nothing},
        {"a click", To::Window, WM_LBUTTONDOWN, Seen::Nothing},
        {"a key pressed in another window", To::OtherWindow, WM_KEYDOWN, Seen::Nothing},
        {"a key released in another window", To::OtherWindow, WM_KEYUP, Seen::Nothing},
        {"a message for the thread", To::Thread, WM_KEYDOWN, Seen::Nothing},
    };
    // No modifier is held here, so the message's kind and its window alone decide each case.
    Hold({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSG message{};
        message.hwnd = Handle(c.to);
        message.message = c.message;
        // Every message carries 'Q', even the click and the character, so a preview that looked at
        // wParam alone would wrongly report a key for them.
        message.wParam = 'Q';
        const auto key = PreviewKey(message, window_);
        // An empty result ends the case here; the checks below read through the optional and need
        // a value in it.
        if (c.seen == Seen::Nothing) {
            EXPECT_FALSE(key.has_value());
            continue;
        }
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->down, c.seen == Seen::Down);
        EXPECT_EQ(key->keyCode, 'Q');
    }
}

// The modifiers are expected from the thread's key table as Hold sets it, combined as bits: Ctrl
// and Alt together give CtrlState | AltState, and a held letter adds nothing.
TEST_F(KeyPreview, AKeyComesWithTheModifiersHeld)
{
    using namespace klavion::keyboard;
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        int modifiers;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"Shift", {VK_SHIFT}, ShiftState},
        {"Ctrl", {VK_CONTROL}, CtrlState},
        {"Alt", {VK_MENU}, AltState},
        {"Ctrl and Alt", {VK_CONTROL, VK_MENU}, CtrlState | AltState},
        {"a letter only", {'Q'}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.held);
        // The message is built by hand and never passes through the queue, so it leaves the key
        // table as Hold set it. It stays WM_KEYDOWN even in the Alt cases, so Alt can't be told
        // from the message's kind.
        const MSG message{window_, WM_KEYDOWN, 'Q', 0, 0, {}};
        const auto key = PreviewKey(message, window_);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->modifiers, c.modifiers);
    }
}

}  // namespace
