/*
 * Turns each IAccessible call into either a call on the system's standard object or a question to
 * the subclass's virtual methods. A call first checks that the window is still connected, then
 * reduces the caller's VARIANT to an id, and Standard() decides who answers for the client area.
 * ClientAccessible owns the window's reference: it makes the object on demand, hands it out
 * through WM_GETOBJECT and disconnects it at the end. Clients may keep their references longer,
 * which is why the object outlives its window and has to refuse calls by itself.
 */
#include "frontends/win32/accessibility/elements_accessible.h"

#include "frontends/win32/accessibility/accessible_iid.h"

namespace klavion::win32::accessibility {

namespace {

// An empty text is answered with S_FALSE and a null string, MSAA's way of saying there is none.
// Otherwise the caller owns the new string and frees it.
HRESULT Text(const std::wstring& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Number(long number, VARIANT* out)
{
    if (out == nullptr)
        return E_POINTER;
    // Initialised, not cleared: an out parameter may hold garbage, which VariantClear would try to
    // free.
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = number;
    return S_OK;
}

}  // namespace

ElementsAccessible::ElementsAccessible(HWND window) : window_(window)
{
    // If this fails, `standard_` stays null and calls that need it answer CO_E_OBJNOTCONNECTED,
    // just as after Disconnect().
    CreateStdAccessibleObject(window, OBJID_CLIENT, AccessibleIid, reinterpret_cast<void**>(&standard_));
}

ElementsAccessible::~ElementsAccessible() { Disconnect(); }

// May run twice, from ClientAccessible and again from the destructor; the null check keeps the
// standard object from being released a second time.
void ElementsAccessible::Disconnect()
{
    window_ = nullptr;
    if (standard_ != nullptr)
        standard_->Release();
    standard_ = nullptr;
}

// Count() is asked afresh at each call, so an id the client kept from a longer list is refused.
// With 3 elements, 0 to 3 pass; 4, -1 or a VARIANT of another type gives -1.
long ElementsAccessible::ChildOf(const VARIANT& child) const
{
    if (child.vt != VT_I4 || child.lVal < CHILDID_SELF || child.lVal > Count())
        return -1;
    return child.lVal;
}

// Every call below first asks whether the window is still there, then
// whether the child is one of this object's, then answers for the client
// area through the standard object or for an element itself.
#define KLAVION_CONNECTED_CHILD(variant)            \
    if (window_ == nullptr || standard_ == nullptr) \
        return CO_E_OBJNOTCONNECTED;                \
    const long id = ChildOf(variant);               \
    if (id < 0)                                     \
        return E_INVALIDARG

HRESULT ElementsAccessible::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // The three interfaces share one pointer, as they form a single inheritance chain; COM also
    // needs IUnknown to give the same pointer each time.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, AccessibleIid)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ElementsAccessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG ElementsAccessible::Release()
{
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    // `left` is a local copy, since the object may be deleted by now.
    return static_cast<ULONG>(left);
}

HRESULT ElementsAccessible::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ElementsAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT ElementsAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT ElementsAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT ElementsAccessible::get_accParent(IDispatch** parent)
{
    if (window_ == nullptr || standard_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    return standard_->get_accParent(parent);
}

HRESULT ElementsAccessible::get_accChildCount(LONG* count)
{
    if (window_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    if (count == nullptr)
        return E_POINTER;
    *count = Count();
    return S_OK;
}

HRESULT ElementsAccessible::get_accChild(VARIANT child, IDispatch** object)
{
    KLAVION_CONNECTED_CHILD(child);
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (id == CHILDID_SELF) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    return S_FALSE;  // a simple element: the caller asks this object of it
}

HRESULT ElementsAccessible::get_accName(VARIANT child, BSTR* name)
{
    KLAVION_CONNECTED_CHILD(child);
    return Standard(id) ? standard_->get_accName(child, name) : Text(Name(id), name);
}

HRESULT ElementsAccessible::get_accValue(VARIANT child, BSTR* value)
{
    KLAVION_CONNECTED_CHILD(child);
    return Standard(id) ? standard_->get_accValue(child, value) : Text(Value(id), value);
}

HRESULT ElementsAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    KLAVION_CONNECTED_CHILD(child);
    return id == CHILDID_SELF ? standard_->get_accDescription(child, description) : Text({}, description);
}

HRESULT ElementsAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    KLAVION_CONNECTED_CHILD(child);
    return Standard(id) ? standard_->get_accRole(child, role) : Number(Role(id), role);
}

HRESULT ElementsAccessible::get_accState(VARIANT child, VARIANT* state)
{
    KLAVION_CONNECTED_CHILD(child);
    if (id != CHILDID_SELF)
        return Number(State(id), state);
    // The standard object's bits, such as focused or unavailable, are kept and the subclass's are
    // added to them. A failed or non-integer answer is passed on untouched.
    const HRESULT result = standard_->get_accState(child, state);
    if (AnswersForItself() && result == S_OK && state != nullptr && state->vt == VT_I4)
        state->lVal |= State(id);
    return result;
}

HRESULT ElementsAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    KLAVION_CONNECTED_CHILD(child);
    return id == CHILDID_SELF ? standard_->get_accHelp(child, help) : Text({}, help);
}

HRESULT ElementsAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic)
{
    KLAVION_CONNECTED_CHILD(child);
    if (id == CHILDID_SELF)
        return standard_->get_accHelpTopic(file, child, topic);
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ElementsAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    KLAVION_CONNECTED_CHILD(child);
    return id == CHILDID_SELF ? standard_->get_accKeyboardShortcut(child, shortcut) : Text({}, shortcut);
}

HRESULT ElementsAccessible::get_accFocus(VARIANT* focus)
{
    if (window_ == nullptr || standard_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    return standard_->get_accFocus(focus);
}

HRESULT ElementsAccessible::get_accSelection(VARIANT* selection)
{
    if (window_ == nullptr || standard_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    return standard_->get_accSelection(selection);
}

HRESULT ElementsAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    KLAVION_CONNECTED_CHILD(child);
    return Standard(id) ? standard_->get_accDefaultAction(child, action) : Text(DefaultAction(id), action);
}

HRESULT ElementsAccessible::accSelect(LONG flags, VARIANT child)
{
    KLAVION_CONNECTED_CHILD(child);
    return id == CHILDID_SELF ? standard_->accSelect(flags, child) : DISP_E_MEMBERNOTFOUND;
}

HRESULT ElementsAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child)
{
    KLAVION_CONNECTED_CHILD(child);
    if (id == CHILDID_SELF)
        return standard_->accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
        return E_POINTER;
    // The window's pixels are the screen's: the program knows the DPI of
    // each monitor, so nothing is scaled between the two.
    RECT place = Place(id);
    // A RECT is mapped as two points, its corners. A place of 10, 20, 40, 50 in a client area
    // starting at screen 100, 200 becomes 110, 220, 140, 250, answered as left 110, top 220, width
    // 30, height 30.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&place), 2);
    *left = place.left;
    *top = place.top;
    *width = place.right - place.left;
    *height = place.bottom - place.top;
    return S_OK;
}

HRESULT ElementsAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end)
{
    KLAVION_CONNECTED_CHILD(start);
    if (end == nullptr)
        return E_POINTER;
    // Set to empty before the search, so that S_FALSE leaves the caller a valid VARIANT. `found`
    // stays 0 when there is nowhere to go, which is unambiguous because element ids start at 1.
    VariantInit(end);
    long found = 0;
    if (id == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD)
            found = Count() > 0 ? 1 : 0;
        else if (direction == NAVDIR_LASTCHILD)
            found = Count();
        else
            return standard_->accNavigate(direction, start, end);  // among the window's siblings
    } else if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        return E_INVALIDARG;  // an element has no children
    } else {
        found = Beside(id, direction);
    }
    if (found <= 0)
        return S_FALSE;
    return Number(found, end);
}

// The row does not wrap: left of element 1 and right of the last one there is nothing. Up and down
// give 0 too, so a subclass with several rows has to override this.
long ElementsAccessible::Beside(long child, long direction) const
{
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        return child > 1 ? child - 1 : 0;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        return child < Count() ? child + 1 : 0;
    default:
        return 0;
    }
}

HRESULT ElementsAccessible::accHitTest(LONG x, LONG y, VARIANT* child)
{
    if (window_ == nullptr || standard_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    if (child == nullptr)
        return E_POINTER;
    VariantInit(child);
    POINT point{x, y};
    RECT client;
    GetClientRect(window_, &client);
    // The point comes in screen pixels and must be converted before the test, as the client
    // rectangle starts at 0, 0.
    if (!ScreenToClient(window_, &point) || !PtInRect(&client, point))
        return S_FALSE;  // not on this object
    const long found = ChildAt(point);
    // A point between the elements still belongs to the client area, so it names the object
    // itself.
    return Number(found > 0 ? found : CHILDID_SELF, child);
}

HRESULT ElementsAccessible::accDoDefaultAction(VARIANT child)
{
    KLAVION_CONNECTED_CHILD(child);
    if (Standard(id))
        return standard_->accDoDefaultAction(child);
    // An empty action name means there is nothing to do, so a subclass that overrides
    // DoDefaultAction must override DefaultAction as well, or its action is never reached.
    if (DefaultAction(id).empty())
        return DISP_E_MEMBERNOTFOUND;
    DoDefaultAction(id);
    return S_OK;
}

HRESULT ElementsAccessible::put_accName(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }

HRESULT ElementsAccessible::put_accValue(VARIANT child, BSTR value)
{
    KLAVION_CONNECTED_CHILD(child);
    if (Standard(id))
        return standard_->put_accValue(child, value);
    // A null BSTR is a valid empty string, and SysStringLen keeps the full length even with zeros
    // inside.
    return SetValue(id, value != nullptr ? std::wstring(value, SysStringLen(value)) : std::wstring()) ? S_OK
                                                                                                       : E_INVALIDARG;
}

#undef KLAVION_CONNECTED_CHILD

// The order matters: disconnecting first makes late calls fail instead of reaching a window that
// is going, then remote references are cut, then the window's own is released. COM is closed last,
// because the steps before it still use it.
ClientAccessible::~ClientAccessible()
{
    if (object_ != nullptr) {
        object_->Disconnect();
        // Whatever other processes still hold is let go of here, not later
        // on a thread without COM.
        CoDisconnectObject(static_cast<IAccessible*>(object_), 0);
        object_->Release();
    }
    if (startedCom_)
        CoUninitialize();
}

bool ClientAccessible::Answer(WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The object id comes as a 32-bit number in a 64-bit parameter.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
        return false;
    // Made once and kept, so later questions get the same object. OBJID_CLIENT is -4 and may
    // arrive as 0xFFFFFFFC without sign extension, hence the narrowing above.
    if (object_ == nullptr) {
        // The object is handed to other processes through COM.
        const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // S_FALSE, for COM already started on this thread, counts as success and also needs its
        // CoUninitialize. A thread started in another mode fails here and must not be balanced.
        startedCom_ = SUCCEEDED(started);
        object_ = make_();
    }
    // The marshalled answer takes references of its own; the one in `object_` stays with this
    // class.
    result = LresultFromObject(AccessibleIid, wParam, static_cast<IAccessible*>(object_));
    return true;
}

}  // namespace klavion::win32::accessibility
