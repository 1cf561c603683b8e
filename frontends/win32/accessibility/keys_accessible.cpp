/*
 * Presents the drawn keyboard as a row of push buttons, one for each key, and passes every
 * question on to the AccessibleKeys it was given. Child ids and key numbers differ by a fixed
 * shift, which KeyOf and KeyChild apply in opposite directions. `keys_` is a plain reference, so
 * it must live until the object is disconnected.
 */
#include "frontends/win32/accessibility/keys_accessible.h"

#include "core/keyboard/key_layout.h"
#include "frontends/win32/wide_text.h"

namespace klavion::win32::accessibility {

using keyboard::FirstKey;

namespace {

class KeysAccessible final : public ElementsAccessible {
public:
    KeysAccessible(HWND window, AccessibleKeys& keys) : ElementsAccessible(window), keys_(keys) {}

private:
    // Child 1 is FirstKey and child 3 is FirstKey + 2; KeyChild turns that back into 3.
    static int KeyOf(long child) { return FirstKey + static_cast<int>(child) - 1; }

    long Count() const override { return keyboard::KeyCount; }
    std::wstring Name(long child) const override { return Wide(keys_.KeyName(KeyOf(child))); }
    long Role(long) const override { return ROLE_SYSTEM_PUSHBUTTON; }
    long State(long child) const override
    {
        return keys_.KeySounds(KeyOf(child)) ? STATE_SYSTEM_PRESSED : 0;
    }
    std::wstring DefaultAction(long) const override { return L"Press"; }
    void DoDefaultAction(long child) override { keys_.PressKey(KeyOf(child)); }
    RECT Place(long child) const override { return keys_.KeyPlace(KeyOf(child)); }
    long ChildAt(POINT client) const override
    {
        const int key = keys_.KeyAtPoint(client);
        // The check comes before the conversion, as a number outside the keyboard would give an id
        // that names no element.
        return keyboard::IsKey(key) ? KeyChild(key) : 0;
    }

    AccessibleKeys& keys_;
};

}  // namespace

ElementsAccessible* MakeKeysAccessible(HWND window, AccessibleKeys& keys) { return new KeysAccessible(window, keys); }

long KeyChild(int key) { return key - FirstKey + 1; }

}  // namespace klavion::win32::accessibility
