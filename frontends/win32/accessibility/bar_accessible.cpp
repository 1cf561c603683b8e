/*
 * Answers for a scroll bar as one slider without child elements: name, role and value come from
 * here, while location, focus and the basic state bits come from the system's object. ReadableBar
 * gives its subclass a maker that builds the object at the first question, from the control's row
 * in the layout table. The shown offset is added on the way out to the reader and taken off on the
 * way back.
 */
#include "frontends/win32/accessibility/bar_accessible.h"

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
        // `end` stops at the first character that is no part of the number, so "12x" is refused.
        // With an offset of 1 and a maximum of 15, "1" to "16" pass, and "16" assigns 15.
        if (text.empty() || *end != L'\0' || value < shownOffset_ || value > model_.Maximum() + shownOffset_)
            return false;
        model_.Assign(static_cast<int>(value) - shownOffset_);
        return true;
    }
    // Not reached through accLocation: with Count() at 0 the only valid child is the bar itself,
    // which the standard object places.
    RECT Place(long) const override { return {}; }
    long ChildAt(POINT) const override { return 0; }

    std::wstring name_;
    controls::ScrollBar& model_;
    int shownOffset_;
};

// `control` must have a row in layout::Bars; the search result is used as found.
const layout::BarPlace& PlaceOf(controls::Control control)
{
    return *std::find_if(std::begin(layout::Bars), std::end(layout::Bars),
                         [control](const layout::BarPlace& bar) { return bar.control == control; });
}

}  // namespace

ReadableBar::ReadableBar(HWND bar, controls::Control control, controls::ScrollBar& model)
    : answering_(bar, [bar, &place = PlaceOf(control), &model] {
          return new BarAccessible(bar, Wide(place.name), model, place.shownOffset);
      })
{
}

void ReadableBar::ValueChanged() const
{
    if (answering_.Window() != nullptr)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, answering_.Window(), OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace klavion::win32::accessibility
