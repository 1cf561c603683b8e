#pragma once
// The tip over the main window's banner: a tooltip control whose text is
// asked for each time it shows, so that it says how things stand then.
#include <windows.h>

#include <functional>
#include <string>

namespace klavion::win32 {

class BannerTip {
public:
    // A tip over `area` (client pixels) of `owner`, which outlives it;
    // `text` gives what it says, and an empty text shows none.
    BannerTip(HINSTANCE instance, HWND owner, const RECT& area, std::function<std::string()> text);
    BannerTip(const BannerTip&) = delete;
    BannerTip& operator=(const BannerTip&) = delete;

    void SetText(std::function<std::string()> text) { text_ = std::move(text); }
    // The banner stands at `area` now (the window's DPI changed).
    void Place(const RECT& area);
    // A tip on the screen asks again what it says.
    void Refresh();
    // The owner's WM_NOTIFY: true when it was the tip asking for its text,
    // which it now has.
    bool Answer(LPARAM notification);

private:
    HWND owner_;
    HWND tips_ = nullptr;  // the owner's child: it goes with the owner
    std::function<std::string()> text_;
    std::wstring shown_;  // what the tip shows now
};

}  // namespace klavion::win32
