// A screen reader's view of the running program, through MSAA as its
// legacy path reads it (oleacc's AccessibleObjectFromWindow and
// AccessibleObjectFromPoint), printed for the wine suite to compare:
//
//   msaa_probe.exe               the tree of the main window's client area
//   msaa_probe.exe press NAME    NAME's default action
//   msaa_probe.exe beside NAME   what lies left and right of NAME
//   msaa_probe.exe place NAME    where NAME stands on the screen: X Y W H
//   msaa_probe.exe set NAME TEXT NAME's value set to TEXT
//   msaa_probe.exe events S      for S seconds, the program's state, name
//                                and value changes as announced, a line each
//   msaa_probe.exe at X Y        what stands at a point of the screen
//   msaa_probe.exe dialog ...    any of the above in the dialog open over
//                                the main window (the About dialog)
//
// One element a line: its role as the system words it, its name in quotes,
// then "value=..." and the states a reader speaks ("pressed", "focused");
// the elements inside an object are indented under it. A window's client
// area is read from the window itself, where a reader goes in. Exits 1 when
// there is no main window or no NAME, 2 when a call fails.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "frontends/win32/accessibility/accessible_iid.h"

namespace {

using klavion::win32::accessibility::AccessibleIid;

// An element: an object, with a child id of its own or CHILDID_SELF.
struct Element {
    IAccessible* object = nullptr;
    long child = CHILDID_SELF;
};

VARIANT Id(long child)
{
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    return id;
}

std::string Utf8(const wchar_t* text, int length = -1)
{
    if (text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    if (length < 0 && !utf8.empty())
        utf8.pop_back();  // the terminating zero
    return utf8;
}

std::string Taken(BSTR text)
{
    std::string utf8 = text != nullptr ? Utf8(text, static_cast<int>(SysStringLen(text))) : std::string();
    SysFreeString(text);
    return utf8;
}

std::string Name(const Element& e)
{
    BSTR name = nullptr;
    e.object->get_accName(Id(e.child), &name);
    return Taken(name);
}

std::string Line(const Element& e)
{
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    std::string line = "?";
    if (SUCCEEDED(e.object->get_accRole(Id(e.child), &role)) && role.vt == VT_I4) {
        wchar_t text[64] = L"";
        GetRoleTextW(static_cast<DWORD>(role.lVal), text, 64);
        line = Utf8(text);
    }
    line += " \"" + Name(e) + "\"";
    BSTR value = nullptr;
    if (e.object->get_accValue(Id(e.child), &value) == S_OK && value != nullptr)
        line += " value=" + Taken(value);
    else
        SysFreeString(value);
    if (SUCCEEDED(e.object->get_accState(Id(e.child), &state)) && state.vt == VT_I4) {
        if (state.lVal & STATE_SYSTEM_PRESSED)
            line += " pressed";
        if (state.lVal & STATE_SYSTEM_FOCUSED)
            line += " focused";
    }
    BSTR action = nullptr;
    if (e.object->get_accDefaultAction(Id(e.child), &action) == S_OK && action != nullptr)
        line += " action=" + Taken(action);
    else
        SysFreeString(action);
    return line;
}

// The object of a child window's client area, when `child` is a window
// other than `parent`'s: where a reader goes in.
IAccessible* ClientOf(IAccessible* object, HWND parent)
{
    HWND window = nullptr;
    if (FAILED(WindowFromAccessibleObject(object, &window)) || window == nullptr || window == parent)
        return nullptr;
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, AccessibleIid, reinterpret_cast<void**>(&client))))
        return nullptr;
    return client;
}

// Calls `visit(element, depth)` for the object and every element under it.
template <typename Visit>
bool Walk(IAccessible* object, int depth, Visit& visit)
{
    if (visit(Element{object, CHILDID_SELF}, depth))
        return true;
    HWND window = nullptr;
    WindowFromAccessibleObject(object, &window);
    long count = 0;
    object->get_accChildCount(&count);
    if (count <= 0)
        return false;
    VARIANT* children = new VARIANT[static_cast<std::size_t>(count)];
    long obtained = 0;
    AccessibleChildren(object, 0, count, children, &obtained);
    bool found = false;
    for (long i = 0; i < obtained; ++i) {
        VARIANT& child = children[i];
        if (!found && child.vt == VT_I4) {
            found = visit(Element{object, child.lVal}, depth + 1);
        } else if (!found && child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            IAccessible* inner = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(AccessibleIid, reinterpret_cast<void**>(&inner)))) {
                // A child window's own object holds its client area's.
                IAccessible* client = ClientOf(inner, window);
                found = Walk(client != nullptr ? client : inner, depth + 1, visit);
                if (client != nullptr)
                    client->Release();
                inner->Release();
            }
        }
        VariantClear(&child);
    }
    delete[] children;
    return found;
}

HWND MainWindow() { return FindWindowW(L"KlavionMainWindow", nullptr); }

// A dialog shown over `owner`, of the system's dialog class; null for none.
HWND DialogOver(HWND owner)
{
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{owner};
    EnumThreadWindows(
        GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM self) {
            auto& search = *reinterpret_cast<Search*>(self);
            wchar_t name[16] = L"";
            GetClassNameW(window, name, 16);
            if (GetWindow(window, GW_OWNER) != search.owner || !IsWindowVisible(window) ||
                std::wcscmp(name, L"#32770") != 0)
                return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int PrintTree(IAccessible* root)
{
    auto print = [](const Element& e, int depth) {
        std::printf("%*s%s\n", depth * 2, "", Line(e).c_str());
        return false;
    };
    Walk(root, 0, print);
    return 0;
}

// The element named `name`, the first in the tree's order; its object
// AddRef'd.
Element Find(IAccessible* root, const std::string& name)
{
    Element found;
    auto match = [&](const Element& e, int) {
        if (Name(e) != name)
            return false;
        found = e;
        found.object->AddRef();
        return true;
    };
    Walk(root, 0, match);
    return found;
}

std::string NameOf(IAccessible* object, const VARIANT& id)
{
    if (id.vt == VT_I4)
        return Name(Element{object, id.lVal});
    if (id.vt == VT_DISPATCH && id.pdispVal != nullptr) {
        IAccessible* other = nullptr;
        if (SUCCEEDED(id.pdispVal->QueryInterface(AccessibleIid, reinterpret_cast<void**>(&other)))) {
            std::string name = Name(Element{other, CHILDID_SELF});
            other->Release();
            return name;
        }
    }
    return "(none)";
}

DWORD listenedTo = 0;  // the program's process

void CALLBACK Announced(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (event != EVENT_OBJECT_STATECHANGE && event != EVENT_OBJECT_NAMECHANGE && event != EVENT_OBJECT_VALUECHANGE)
        return;  // the locations and descriptions between them
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != listenedTo)
        return;
    IAccessible* accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(window, object, child, &accessible, &id)) || accessible == nullptr)
        return;
    const char* what = event == EVENT_OBJECT_STATECHANGE  ? "state"
                       : event == EVENT_OBJECT_NAMECHANGE ? "name"
                                                          : "value";
    std::printf("%s %s\n", what, Line(Element{accessible, id.vt == VT_I4 ? id.lVal : CHILDID_SELF}).c_str());
    std::fflush(stdout);
    accessible->Release();
}

// Listens as a screen reader does, outside the program's process, and says
// so once it listens. Wine 8 delivers nothing to a hook for one process: it
// hears all, and the program's are picked out.
int PrintEvents(HWND window, long seconds)
{
    GetWindowThreadProcessId(window, &listenedTo);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Announced,
                                         0, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr)
        return 2;
    std::printf("listening\n");
    std::fflush(stdout);
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = MainWindow();
    if (argc > 1 && std::wstring(argv[1]) == L"dialog") {
        window = window != nullptr ? DialogOver(window) : nullptr;
        --argc;
        ++argv;
    }
    IAccessible* root = nullptr;
    if (window == nullptr ||
        FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, AccessibleIid, reinterpret_cast<void**>(&root)))) {
        std::fprintf(stderr, "msaa_probe: no window to read\n");
        return 1;
    }
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command.empty())
        return PrintTree(root);
    if (command == L"at" && argc == 4) {
        IAccessible* object = nullptr;
        VARIANT child;
        VariantInit(&child);
        const POINT point{std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10)};
        if (FAILED(AccessibleObjectFromPoint(point, &object, &child)) || object == nullptr)
            return 2;
        std::printf("%s\n", Line(Element{object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF}).c_str());
        return 0;
    }
    if (command == L"set" && argc == 4) {
        const Element e = Find(root, Utf8(argv[2]));
        BSTR value = SysAllocString(argv[3]);
        const HRESULT result = e.object != nullptr ? e.object->put_accValue(Id(e.child), value) : E_FAIL;
        SysFreeString(value);
        return SUCCEEDED(result) ? 0 : 2;
    }
    if (command == L"events" && argc == 3)
        return PrintEvents(window, std::wcstol(argv[2], nullptr, 10));
    if ((command == L"press" || command == L"beside" || command == L"place") && argc == 3) {
        const Element e = Find(root, Utf8(argv[2]));
        if (e.object == nullptr) {
            std::fprintf(stderr, "msaa_probe: nothing is named %ls\n", argv[2]);
            return 1;
        }
        if (command == L"press")
            return SUCCEEDED(e.object->accDoDefaultAction(Id(e.child))) ? 0 : 2;
        if (command == L"place") {
            long x = 0, y = 0, width = 0, height = 0;
            if (FAILED(e.object->accLocation(&x, &y, &width, &height, Id(e.child))))
                return 2;
            std::printf("%ld %ld %ld %ld\n", x, y, width, height);
            return 0;
        }
        for (const long direction : {NAVDIR_LEFT, NAVDIR_RIGHT}) {
            VARIANT end;
            VariantInit(&end);
            const HRESULT result = e.object->accNavigate(direction, Id(e.child), &end);
            std::printf("%s%s", direction == NAVDIR_LEFT ? "" : " ",
                        result == S_OK ? NameOf(e.object, end).c_str() : "(none)");
            VariantClear(&end);
        }
        std::printf("\n");
        return 0;
    }
    std::fprintf(stderr, "usage: msaa_probe.exe [dialog] [press NAME | beside NAME | place NAME | set NAME TEXT | at X Y | events S]\n");
    return 2;
}
