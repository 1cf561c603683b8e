#pragma once
// The About dialog's texts and links as a screen reader reads them: in
// reading order (top to bottom, then left to right, as the eye goes), each
// text once (the author's name under its white highlight is read as one),
// its white space as a reader speaks it. The links are links named by
// their captions, whose default action opens them as a click does.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/design/about_layout.h"
#include "frontends/win32/accessibility/parts_accessible.h"

namespace klavion::win32::accessibility {

struct AboutDialogView {
    std::function<std::string(const app::about::TextPlace&)> text;  // what a text shows
    std::function<RECT(const app::about::TextPlace&)> place;        // where it stands, in client pixels
    std::function<void(int link)> open;                            // a click on a link
};

std::vector<DrawnPart> AboutParts(const AboutDialogView& dialog);

}  // namespace klavion::win32::accessibility
