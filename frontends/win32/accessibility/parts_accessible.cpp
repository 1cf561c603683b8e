/*
 * Presents a window's child windows and its self-drawn parts to MSAA as one numbered list of
 * children. A question about a child's name, role, state or place is first tried against the drawn
 * parts and answered from the DrawnPart record; otherwise it goes to the child window itself or to
 * the system's object for it. The child windows are listed afresh for each question, so the ids
 * follow windows as they come and go. The default action of a drawn part goes through a posted
 * message, which comes back to ReadableParts::Act.
 */
#include "frontends/win32/accessibility/parts_accessible.h"

#include "frontends/win32/accessibility/accessible_iid.h"

namespace klavion::win32::accessibility {

namespace {

// Posted to the window: carry out the default action of the part whose
// index is the first parameter.
UINT ActMessage()
{
    // Registered on the first call and kept. The system hands out these numbers above the WM_USER
    // and WM_APP ranges, so this one cannot collide with a message the window defines for itself.
    static const UINT message = RegisterWindowMessageW(L"KlavionReadablePartAction");
    return message;
}

// The system's object for a child window, as a reader gets it; null when
// there is none.
IAccessible* WindowObject(HWND window)
{
    IAccessible* object = nullptr;
    // OBJID_WINDOW asks for the window as a whole, frame included, not just its client area. The
    // caller owns the reference it gets and has to release it.
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_WINDOW, AccessibleIid, reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

VARIANT Self()
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// What a child window's object says of itself, as text.
std::wstring WindowText(HWND window, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR*))
{
    IAccessible* object = WindowObject(window);
    if (object == nullptr)
        return {};
    BSTR text = nullptr;
    std::wstring said;
    // Only S_OK counts, since MSAA objects answer S_FALSE, also a success code, when they have no
    // such text. The length comes from the BSTR itself, and SysFreeString accepts the null left by
    // a failed call.
    if ((object->*ask)(Self(), &text) == S_OK && text != nullptr)
        said.assign(text, SysStringLen(text));
    SysFreeString(text);
    object->Release();
    return said;
}

// What a child window's object says of itself, as a number.
long WindowNumber(HWND window, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, VARIANT*))
{
    IAccessible* object = WindowObject(window);
    if (object == nullptr)
        return 0;
    VARIANT number;
    VariantInit(&number);
    // MSAA allows a role or state to come back as a string. Anything but VT_I4 reads as 0 here,
    // and VariantClear frees whatever the variant holds.
    const long said = SUCCEEDED((object->*ask)(Self(), &number)) && number.vt == VT_I4 ? number.lVal : 0;
    VariantClear(&number);
    object->Release();
    return said;
}

class PartsAccessible final : public ElementsAccessible {
public:
    PartsAccessible(HWND window, const std::vector<DrawnPart>& parts, PartsGo order)
        : ElementsAccessible(window), parts_(parts), order_(order)
    {
    }

    // A child window is an object of its own: the system's.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        // Window ids start at 1 or higher, so CHILDID_SELF (0) finds no window and goes to the
        // base class, as do the ids of drawn parts.
        const HWND inner = Window() != nullptr && child.vt == VT_I4 ? WindowOf(child.lVal) : nullptr;
        if (inner == nullptr)
            return ElementsAccessible::get_accChild(child, object);
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        return AccessibleObjectFromWindow(inner, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(object));
    }

    // A point on a child window is on its object, where a reader's point
    // lookup goes on down (to a key of the keyboard).
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        // The base class's answer stands unless it is the id of a child window. If that window's
        // object cannot be had, the plain id is still a valid answer. On success the object's
        // reference passes to the caller inside the VARIANT.
        const HRESULT result = ElementsAccessible::accHitTest(x, y, child);
        if (result != S_OK || child->vt != VT_I4 || WindowOf(child->lVal) == nullptr)
            return result;
        IDispatch* object = nullptr;
        if (FAILED(get_accChild(*child, &object)) || object == nullptr)
            return result;
        child->vt = VT_DISPATCH;
        child->pdispVal = object;
        return S_OK;
    }

private:
    // The child windows, in the system's order (the order they were made).
    std::vector<HWND> Windows() const
    {
        std::vector<HWND> windows;
        for (HWND w = GetWindow(Window(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            windows.push_back(w);
        return windows;
    }
    long WindowCount() const { return Window() != nullptr ? static_cast<long>(Windows().size()) : 0; }
    // Ids count from 1, as 0 is CHILDID_SELF. With three child windows and two parts,
    // BeforeWindows gives the parts 1 and 2 and the windows 3 to 5; AfterWindows gives the windows
    // 1 to 3 and the parts 4 and 5. The two ranges never overlap, so PartOf and WindowOf cannot
    // both accept an id.
    long FirstPart() const { return order_ == PartsGo::BeforeWindows ? 1 : 1 + WindowCount(); }
    long FirstWindow() const { return order_ == PartsGo::BeforeWindows ? 1 + static_cast<long>(parts_.size()) : 1; }
    HWND WindowOf(long child) const
    {
        const std::vector<HWND> windows = Windows();
        const long index = child - FirstWindow();
        return index >= 0 && index < static_cast<long>(windows.size()) ? windows[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    }
    const DrawnPart* PartOf(long child) const
    {
        const long index = child - FirstPart();
        return index >= 0 && index < static_cast<long>(parts_.size()) ? &parts_[static_cast<std::size_t>(index)]
                                                                       : nullptr;
    }

    long Count() const override { return WindowCount() + static_cast<long>(parts_.size()); }
    std::wstring Name(long child) const override
    {
        if (const DrawnPart* part = PartOf(child))
            return part->name;
        return WindowText(WindowOf(child), &IAccessible::get_accName);
    }
    long Role(long child) const override
    {
        if (const DrawnPart* part = PartOf(child))
            return part->role;
        return WindowNumber(WindowOf(child), &IAccessible::get_accRole);
    }
    long State(long child) const override
    {
        if (const DrawnPart* part = PartOf(child))
            return part->role == ROLE_SYSTEM_LINK ? STATE_SYSTEM_LINKED : 0;
        return WindowNumber(WindowOf(child), &IAccessible::get_accState);
    }
    std::wstring Value(long child) const override
    {
        return PartOf(child) != nullptr ? std::wstring() : WindowText(WindowOf(child), &IAccessible::get_accValue);
    }
    std::wstring DefaultAction(long child) const override
    {
        if (const DrawnPart* part = PartOf(child))
            return part->action;
        return WindowText(WindowOf(child), &IAccessible::get_accDefaultAction);
    }
    void DoDefaultAction(long child) override
    {
        if (PartOf(child) != nullptr) {
            // The index is posted, not the id: an id shifts when child windows are added or
            // removed before the message arrives, the index does not. With AfterWindows and three
            // windows, child 5 posts index 1.
            PostMessageW(Window(), ActMessage(), static_cast<WPARAM>(child - FirstPart()), 0);
        } else if (IAccessible* object = WindowObject(WindowOf(child))) {
            object->accDoDefaultAction(Self());
            object->Release();
        }
    }
    RECT Place(long child) const override
    {
        if (const DrawnPart* part = PartOf(child))
            return part->place ? part->place() : RECT{};
        RECT place{};
        GetWindowRect(WindowOf(child), &place);
        // GetWindowRect answers in screen pixels, while places are given in the client area. A
        // null source window means the screen, and the count of 2 converts both corners of the
        // RECT.
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }
    long ChildAt(POINT client) const override
    {
        // The child windows lie over what the window draws.
        const std::vector<HWND> windows = Windows();
        // Over no child this returns the window itself, and outside the client area null. Neither
        // is in the list, so the search goes on to the drawn parts. Hidden children are skipped
        // and do not mask a part beneath them.
        const HWND under = ChildWindowFromPointEx(Window(), client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (windows[i] == under)
                return FirstWindow() + static_cast<long>(i);
        }
        // Where parts overlap, the one listed first wins. A part without a place function gets an
        // empty rectangle, which contains no point.
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const RECT place = parts_[i].place ? parts_[i].place() : RECT{};
            if (PtInRect(&place, client))
                return FirstPart() + static_cast<long>(i);
        }
        return 0;
    }

    // A reference to the vector inside ReadableParts, not a copy, so the parts must outlive any
    // use of them here.
    const std::vector<DrawnPart>& parts_;
    PartsGo order_;
};

}  // namespace

// The callbacks capture this and read the member, as the parameter has been moved from by then.
// The captured pointer is also why a ReadableParts must stay where it was built.
ReadableParts::ReadableParts(HWND window, std::vector<DrawnPart> parts, PartsGo order)
    : parts_(std::move(parts)),
      answering_(
          window, [this, window, order] { return new PartsAccessible(window, parts_, order); },
          [this](UINT message, WPARAM wParam, LPARAM) { return Act(message, wParam); })
{
}

bool ReadableParts::Act(UINT message, WPARAM index) const
{
    // WPARAM is unsigned, so one comparison covers the whole range. A part without an action still
    // counts as handled.
    if (message != ActMessage() || index >= parts_.size())
        return false;
    // A copy: the action may end the window, and this object with it.
    const std::function<void()> act = parts_[index].act;
    if (act)
        act();
    return true;
}

}  // namespace klavion::win32::accessibility
