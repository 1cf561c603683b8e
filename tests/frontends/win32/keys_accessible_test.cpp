// The keys' MSAA object as a client in the same process meets it: asked by
// IAccessible's real interface id, its 60 elements answer for the keys they
// stand for, ids it does not have are refused, the row ends at both sides,
// and once its window has gone every call says it is no longer connected,
// however long a client holds it.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <string>

#include "core/keyboard/key_layout.h"
#include "frontends/win32/accessibility/accessible_iid.h"
#include "frontends/win32/accessibility/keys_accessible.h"

namespace {

using namespace klavion::win32::accessibility;

// Key 36 sounds and is called "middle"; every other is named by its number.
class FakeKeys final : public AccessibleKeys {
public:
    std::string KeyName(int key) const override { return key == 36 ? "middle" : std::to_string(key); }
    bool KeySounds(int key) const override { return key == 36; }
    RECT KeyPlace(int key) const override { return {key, 0, key + 1, 10}; }
    int KeyAtPoint(POINT client) const override { return client.x; }
    void PressKey(int key) override { pressed = key; }
    int pressed = 0;
};

VARIANT Id(long child)
{
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    return id;
}

std::wstring Name(IAccessible* object, long child)
{
    BSTR name = nullptr;
    object->get_accName(Id(child), &name);
    std::wstring text = name != nullptr ? std::wstring(name, SysStringLen(name)) : L"";
    SysFreeString(name);
    return text;
}

class KeysAccessibleTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        made_ = MakeKeysAccessible(window_, keys_);
        ASSERT_EQ(made_->QueryInterface(AccessibleIid, reinterpret_cast<void**>(&object_)), S_OK);
    }
    void TearDown() override
    {
        object_->Release();
        made_->Release();
        DestroyWindow(window_);
    }

    HWND window_ = nullptr;
    FakeKeys keys_;
    ElementsAccessible* made_ = nullptr;
    IAccessible* object_ = nullptr;
};

TEST_F(KeysAccessibleTest, ElementsAnswerForTheirKeys)
{
    LONG count = 0;
    ASSERT_EQ(object_->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 60);
    // Element 32 is key 36: F is key 5, element 1.
    EXPECT_EQ(Name(object_, 32), L"middle");
    EXPECT_EQ(Name(object_, 1), L"5");
    EXPECT_EQ(Name(object_, 60), L"64");
    VARIANT role, state;
    ASSERT_EQ(object_->get_accRole(Id(32), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    ASSERT_EQ(object_->get_accState(Id(32), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_PRESSED);
    ASSERT_EQ(object_->get_accState(Id(31), &state), S_OK);
    EXPECT_FALSE(state.lVal & STATE_SYSTEM_PRESSED);
    ASSERT_EQ(object_->accDoDefaultAction(Id(32)), S_OK);
    EXPECT_EQ(keys_.pressed, 36);
}

TEST_F(KeysAccessibleTest, IdsItDoesNotHaveAreRefused)
{
    BSTR name = nullptr;
    EXPECT_EQ(object_->get_accName(Id(61), &name), E_INVALIDARG);
    EXPECT_EQ(object_->get_accName(Id(-5), &name), E_INVALIDARG);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    EXPECT_EQ(object_->get_accName(text, &name), E_INVALIDARG);
    EXPECT_EQ(object_->accDoDefaultAction(Id(61)), E_INVALIDARG);
}

TEST_F(KeysAccessibleTest, TheRowEndsAtBothSides)
{
    VARIANT end;
    EXPECT_EQ(object_->accNavigate(NAVDIR_LEFT, Id(1), &end), S_FALSE);
    EXPECT_EQ(object_->accNavigate(NAVDIR_RIGHT, Id(60), &end), S_FALSE);
    ASSERT_EQ(object_->accNavigate(NAVDIR_RIGHT, Id(1), &end), S_OK);
    EXPECT_EQ(end.lVal, 2);
    ASSERT_EQ(object_->accNavigate(NAVDIR_LASTCHILD, Id(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(end.lVal, 60);
}

TEST_F(KeysAccessibleTest, AfterItsWindowHasGoneEveryCallSaysNotConnected)
{
    made_->Disconnect();
    BSTR name = nullptr;
    LONG count = 0;
    VARIANT child;
    EXPECT_EQ(object_->get_accName(Id(32), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object_->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object_->accHitTest(5, 5, &child), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object_->accDoDefaultAction(Id(32)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(keys_.pressed, 0);
}

}  // namespace
