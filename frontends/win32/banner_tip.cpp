/*
 * Runs a tooltip control over one rectangle of the owner window and supplies its text on demand.
 * The constructor registers the rectangle as a tool with a callback in place of text; the control
 * then sends the owner a WM_NOTIFY, which the owner has to pass to Answer for the tip to have any
 * text.
 */
#include "frontends/win32/banner_tip.h"

#include <commctrl.h>

#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

namespace {

constexpr UINT_PTR BannerTool = 1;

// The banner as the tooltip control knows it.
TTTOOLINFOW Tool(HWND owner, const RECT& area)
{
    TTTOOLINFOW tool{};
    // The structure's size without its last field, which version 5 of the common controls also
    // accepts; it refuses the full size.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = owner;
    // The control finds a tool by hwnd and uId together, so Place must send the same pair that the
    // constructor registered.
    tool.uId = BannerTool;
    tool.rect = area;
    return tool;
}

}  // namespace

BannerTip::BannerTip(HINSTANCE instance, HWND owner, const RECT& area, std::function<std::string()> text)
    : owner_(owner), text_(std::move(text))
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
                            nullptr);
    // The text is asked for each time the tip shows (TTN_GETDISPINFOW).
    TTTOOLINFOW tool = Tool(owner_, area);
    // The control subclasses the owner to watch the mouse itself, so the owner need not relay
    // mouse messages.
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void BannerTip::Place(const RECT& area)
{
    TTTOOLINFOW tool = Tool(owner_, area);
    SendMessageW(tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void BannerTip::Refresh() { SendMessageW(tips_, TTM_UPDATE, 0, 0); }

bool BannerTip::Answer(LPARAM notification)
{
    auto* asked = reinterpret_cast<NMTTDISPINFOW*>(notification);
    if (asked->hdr.hwndFrom != tips_ || asked->hdr.code != TTN_GETDISPINFOW)
        return false;
    // An empty text shows no tip.
    shown_ = Wide(text_ ? text_() : std::string());
    // The control reads this pointer after Answer has returned, so the text lives in a member; a
    // local string would be gone by then.
    asked->lpszText = shown_.data();
    return true;
}

}  // namespace klavion::win32
