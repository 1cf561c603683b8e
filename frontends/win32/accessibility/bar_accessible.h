#pragma once
// A bar of the control strip (a native scroll bar) as a screen reader reads
// it through MSAA: a slider named by its caption ("MIDI channel"), whose
// value reads as its label shows it (14 for channel index 13) and can be
// set within its range, as a user's move sets it. Wine's oleacc offers no
// property annotation of the standard object (IAccPropServices is a stub
// there), so the bar answers with an object of its own.
#include <windows.h>

#include "core/controls/control.h"
#include "core/controls/scroll_bar.h"
#include "frontends/win32/accessibility/answering_subclass.h"

namespace klavion::win32::accessibility {

class ReadableBar {
public:
    // `bar` is the scroll bar control of `control` showing `model` (which
    // outlives this object); its name and the number its value is shown
    // from are the layout's (app/design/main_window_layout.h).
    ReadableBar(HWND bar, controls::Control control, controls::ScrollBar& model);
    ReadableBar(const ReadableBar&) = delete;
    ReadableBar& operator=(const ReadableBar&) = delete;

    // Tells listening screen readers that the value changed.
    void ValueChanged() const;

private:
    AnsweringSubclass answering_;
};

}  // namespace klavion::win32::accessibility
