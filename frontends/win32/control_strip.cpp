/*
 * Builds the native scroll bars and labels of the control strip and keeps them in step with the
 * channel controls. A user's scroll enters through Scrolled, which turns the Windows code into a
 * ScrollMove and applies it to the model; a change of the model comes back through the display
 * callback set in the constructor, which moves the thumb and tells the screen reader's object. The
 * children are created with no size, so LayOut has to run before anything is visible, and again
 * when the DPI changes. Arrays of bars and value labels are indexed by Control.
 */
#include "frontends/win32/control_strip.h"

#include <algorithm>

#include "core/controls/scroll_moves.h"
#include "frontends/win32/fonts.h"
#include "frontends/win32/twips.h"
#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

using controls::Control;
namespace layout = app::main_window;

namespace {

// A box of the control strip, which stands inside its frame.
RECT InFrame(const PixelScale& scale, layout::Box twips)
{
    return scale.Rect({layout::StripFrame.left + twips.left, layout::StripFrame.top + twips.top, twips.width,
                       twips.height});
}

DWORD StaticAlignment(layout::Align align)
{
    switch (align) {
    case layout::Align::Left:
        return SS_LEFT;
    case layout::Align::Centre:
        return SS_CENTER;
    case layout::Align::Right:
        break;
    }
    return SS_RIGHT;
}

// Measures with the label's own font, as a fresh DC carries the system's default one. The old font
// goes back in before the DC is released.
int TextWidth(HWND window, HFONT font, const char* text)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

void Move(HWND window, const RECT& r) { MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); }

}  // namespace

ControlStrip::ControlStrip(HINSTANCE instance, HWND window, controls::ChannelControls& controls)
    : window_(window), controls_(controls)
{
    // Made in the tab order: a window's children take the Tab key in the
    // order they were made.
    for (const Control control : layout::TabOrder) {
        HWND bar = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 0, 0, 0,
                                   0, window, nullptr, instance, nullptr);
        controls::ScrollBar& model = controls_.Bar(control);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, model.Maximum(), 0, model.Value(), 0};
        SetScrollInfo(bar, SB_CTL, &info, FALSE);
        auto& readable = readableBars_[static_cast<int>(control)];
        readable = std::make_unique<accessibility::ReadableBar>(bar, control, model);
        // The callback holds a reference to the array element, which stays put because the strip
        // cannot be copied. It is set after the readable bar is made, so it finds one there.
        model.SetDisplay([bar, &readable](int value) {
            SetScrollPos(bar, SB_CTL, value, TRUE);
            readable->ValueChanged();
        });
        bars_[static_cast<int>(control)] = bar;
    }
    for (std::size_t i = 0; i < std::size(layout::Labels); ++i) {
        const layout::LabelPlace& place = layout::Labels[i];
        labels_[i] = CreateWindowExW(0, L"STATIC", Wide(place.text).c_str(),
                                     WS_CHILD | WS_VISIBLE | SS_NOPREFIX | StaticAlignment(place.align), 0, 0, 0, 0,
                                     window, nullptr, instance, nullptr);
        // A control without a value label keeps the null from initialisation, which ShowValue
        // checks for.
        if (place.isValue)
            valueLabels_[static_cast<int>(place.control)] = labels_[i];
    }
}

// The controls outlive the strip, and their callbacks reach into readableBars_. Clearing them
// keeps a later change of value from calling into a destroyed strip.
ControlStrip::~ControlStrip()
{
    for (int control = 0; control < controls::ControlCount; ++control)
        controls_.Bar(static_cast<Control>(control)).SetDisplay({});
}

void ControlStrip::LayOut(int dpi)
{
    const PixelScale scale(dpi);
    for (const layout::BarPlace& place : layout::Bars)
        Move(bars_[static_cast<int>(place.control)], InFrame(scale, place.box));
    PlaceLabels(dpi);
}

void ControlStrip::PlaceLabels(int dpi)
{
    const PixelScale scale(dpi);
    // Where each bar's caption text ends: its value label starts no further
    // left, whatever the fonts at this DPI make of the caption's width.
    std::array<LONG, controls::ControlCount> captionEnd{};
    for (std::size_t i = 0; i < std::size(layout::Labels); ++i) {
        const layout::LabelPlace& place = layout::Labels[i];
        const int control = static_cast<int>(place.control);
        const HFONT font = DesignFont(app::fonts::Label(place.bold), dpi);
        RECT r = InFrame(scale, place.box);
        if (place.isValue) {
            // This needs each caption to stand before its value in layout::Labels; otherwise
            // captionEnd is still 0 and has no effect. For example, a caption at 10 to 60 whose
            // text is 70 wide ends at 80, and a value box starting at 65 is moved to start at 80.
            // Its right edge stays.
            r.left = std::max(r.left, captionEnd[control]);
        } else {
            // A caption widens to the right when its text does not fit.
            r.right = std::max<LONG>(r.right, r.left + TextWidth(window_, font, place.text));
            captionEnd[control] = r.right;
        }
        // No redraw is asked for here, since the Move that follows repaints the label.
        SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        Move(labels_[i], r);
    }
}

bool ControlStrip::IsBar(HWND window) const { return std::find(bars_.begin(), bars_.end(), window) != bars_.end(); }

void ControlStrip::Scrolled(HWND bar, int code)
{
    const auto found = std::find(bars_.begin(), bars_.end(), bar);
    if (found == bars_.end())
        return;
    using controls::ScrollMove;
    ScrollMove move;
    switch (code) {
    case SB_LINELEFT: move = ScrollMove::LineLeft; break;
    case SB_LINERIGHT: move = ScrollMove::LineRight; break;
    case SB_PAGELEFT: move = ScrollMove::PageLeft; break;
    case SB_PAGERIGHT: move = ScrollMove::PageRight; break;
    case SB_LEFT: move = ScrollMove::ToMinimum; break;
    case SB_RIGHT: move = ScrollMove::ToMaximum; break;
    case SB_THUMBTRACK: move = ScrollMove::ThumbTrack; break;
    case SB_THUMBPOSITION: move = ScrollMove::ThumbRelease; break;
    // Other codes, such as SB_ENDSCROLL after each action, move nothing.
    default: return;
    }
    // Where the thumb is dragged, which only the thumb's moves use.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    // Asked of the bar because WM_HSCROLL itself carries only 16 bits of the thumb's position.
    GetScrollInfo(bar, SB_CTL, &info);
    // The place in bars_ is the Control's number, so the distance from the start converts straight
    // back.
    controls::ScrollBar& model = controls_.Bar(static_cast<Control>(found - bars_.begin()));
    // A native scroll bar leaves its thumb to the program: without this it would spring back after
    // a drag.
    SetScrollPos(bar, SB_CTL, controls::MoveBar(model, move, info.nTrackPos), TRUE);
}

void ControlStrip::ShowValue(Control control, const std::string& text)
{
    if (HWND label = valueLabels_.at(static_cast<int>(control)))
        SetWindowTextW(label, Wide(text).c_str());
}

void ControlStrip::ShowCaption(const std::string& text) { SetWindowTextW(window_, Wide(text).c_str()); }

}  // namespace klavion::win32
