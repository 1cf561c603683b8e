#include "frontends/win32/accessibility/bar_accessible.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "app/design/main_window_layout.h"
#include "frontends/win32/wide_text.h"

namespace klavion::win32::accessibility {

namespace layout = app::main_window;

namespace {

class BarAccessible final : public ElementsAccessible {
public:
    BarAccessible(HWND bar, std::wstring name, controls::ScrollBar& model, int shownOffset)
        : ElementsAccessible(bar), name_(std::move(name)), model_(model), shownOffset_(shownOffset)
    {
    }

private:
    bool AnswersForItself() const override { return true; }
    long Count() const override { return 0; }
    std::wstring Name(long) const override { return name_; }
    long Role(long) const override { return ROLE_SYSTEM_SLIDER; }
    long State(long) const override { return 0; }
    std::wstring Value(long) const override { return std::to_wstring(model_.Value() + shownOffset_); }
    bool SetValue(long, const std::wstring& text) override
    {
        // A whole number within the range as shown, nothing else.
        wchar_t* end = nullptr;
        const long value = std::wcstol(text.c_str(), &end, 10);
        if (text.empty() || *end != L'\0' || value < shownOffset_ || value > model_.Maximum() + shownOffset_)
            return false;
        model_.Assign(static_cast<int>(value) - shownOffset_);
        return true;
    }
    RECT Place(long) const override { return {}; }
    long ChildAt(POINT) const override { return 0; }

    std::wstring name_;
    controls::ScrollBar& model_;
    int shownOffset_;
};

constexpr UINT_PTR SubclassId = 0x6B6C;  // one subclass of this kind per bar

}  // namespace

ReadableBar::ReadableBar(HWND bar, controls::Control control, controls::ScrollBar& model) : bar_(bar)
{
    const auto& place = *std::find_if(std::begin(layout::Bars), std::end(layout::Bars),
                                      [control](const layout::BarPlace& bar) { return bar.control == control; });
    accessible_ = std::make_unique<ClientAccessible>(bar, [bar, &place, &model] {
        return new BarAccessible(bar, Wide(place.name), model, place.shownOffset);
    });
    SetWindowSubclass(bar, Subclass, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ReadableBar::~ReadableBar()
{
    if (bar_ != nullptr)
        RemoveWindowSubclass(bar_, Subclass, SubclassId);
}

void ReadableBar::Gone()
{
    RemoveWindowSubclass(bar_, Subclass, SubclassId);
    accessible_.reset();
    bar_ = nullptr;
}

void ReadableBar::ValueChanged() const
{
    if (bar_ != nullptr)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, bar_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK ReadableBar::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self)
{
    auto* readable = reinterpret_cast<ReadableBar*>(self);
    if (message == WM_GETOBJECT && readable->accessible_) {
        if (LRESULT answer = 0; readable->accessible_->Answer(wParam, lParam, answer))
            return answer;
    } else if (message == WM_NCDESTROY) {
        readable->Gone();
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace klavion::win32::accessibility
