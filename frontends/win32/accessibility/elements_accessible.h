#pragma once
// What a screen reader reads of a window's client area through MSAA, when
// its parts are drawn rather than windows of their own: an IAccessible whose
// parts are simple elements (child ids 1..Count()), not objects. The client
// area itself (CHILDID_SELF) is what the system's standard object says it
// is, unless the subclass answers for it too; a subclass tells of its
// elements. The window's thread only: COM brings
// the calls of another process there, through its message loop.
#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <utility>

namespace klavion::win32::accessibility {

class ElementsAccessible : public IAccessible {
public:
    ElementsAccessible(const ElementsAccessible&) = delete;
    ElementsAccessible& operator=(const ElementsAccessible&) = delete;

    // The window goes: every call after this answers CO_E_OBJNOTCONNECTED,
    // however long a client holds on to the object.
    void Disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // For the client area of `window`; the caller holds the one reference.
    explicit ElementsAccessible(HWND window);
    virtual ~ElementsAccessible();

    HWND Window() const { return window_; }

    // True: the name, role, value and default action of the client area
    // itself are the subclass's (child 0 below), and its state bits are
    // added to the standard object's.
    virtual bool AnswersForItself() const { return false; }
    // The elements; `child` is 1..Count() in all that follows, or 0 for the
    // client area itself when the subclass answers for it.
    virtual long Count() const = 0;
    virtual std::wstring Name(long child) const = 0;
    virtual long Role(long child) const = 0;
    virtual long State(long child) const = 0;
    virtual std::wstring Value(long) const { return {}; }
    // False when the value is not one the element takes.
    virtual bool SetValue(long, const std::wstring&) { return false; }
    // "" for none.
    virtual std::wstring DefaultAction(long) const { return {}; }
    virtual void DoDefaultAction(long) {}
    // Where the element stands, in pixels of the window's client area.
    virtual RECT Place(long child) const = 0;
    // The element at a point of the client area, 0 for none.
    virtual long ChildAt(POINT client) const = 0;
    // The element beside `child` in `direction` (NAVDIR_LEFT, _RIGHT,
    // _PREVIOUS, _NEXT, _UP, _DOWN), 0 for none; by default the elements
    // stand in a row in the order of their ids.
    virtual long Beside(long child, long direction) const;

private:
    // What a VARIANT names: CHILDID_SELF, an element, or -1 for nothing of
    // this object's.
    long ChildOf(const VARIANT& child) const;
    // Whether the standard object answers for `id`.
    bool Standard(long id) const { return id == CHILDID_SELF && !AnswersForItself(); }

    HWND window_;
    IAccessible* standard_ = nullptr;  // the system's object for the client area
    LONG references_ = 1;
};

// A window's end of its object: made at the first WM_GETOBJECT that asks
// for the client area, disconnected when the window's object goes. COM is
// started on the window's thread for it when nothing started it before.
class ClientAccessible {
public:
    // `make` makes the object, holding its one reference.
    ClientAccessible(HWND window, std::function<ElementsAccessible*()> make)
        : window_(window), make_(std::move(make))
    {
    }
    ~ClientAccessible();
    ClientAccessible(const ClientAccessible&) = delete;
    ClientAccessible& operator=(const ClientAccessible&) = delete;

    // The answer to WM_GETOBJECT; false when it is not asked for the client
    // area, and the message goes on to the default handling.
    bool Answer(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Tells clients listening for events (EVENT_OBJECT_*) of an element.
    void Notify(DWORD event, long child) const { NotifyWinEvent(event, window_, OBJID_CLIENT, child); }

private:
    HWND window_;
    std::function<ElementsAccessible*()> make_;
    ElementsAccessible* object_ = nullptr;
    bool startedCom_ = false;
};

}  // namespace klavion::win32::accessibility
