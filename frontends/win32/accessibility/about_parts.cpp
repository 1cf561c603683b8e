#include "frontends/win32/accessibility/about_parts.h"

#include <algorithm>
#include <cwctype>

#include "frontends/win32/wide_text.h"

namespace klavion::win32::accessibility {

namespace layout = app::about;

namespace {

// Runs of blanks and line ends as one blank, none at the ends: the notice
// is laid out over several lines, and is read as one sentence after another.
std::wstring Spoken(const std::wstring& text)
{
    std::wstring spoken;
    for (const wchar_t c : text) {
        if (!std::iswspace(c))
            spoken += c;
        else if (!spoken.empty() && spoken.back() != L' ')
            spoken += L' ';
    }
    if (!spoken.empty() && spoken.back() == L' ')
        spoken.pop_back();
    return spoken;
}

}  // namespace

std::vector<DrawnPart> AboutParts(const AboutDialogView& dialog)
{
    std::vector<const layout::TextPlace*> order;
    for (const layout::TextPlace& place : layout::Texts)
        order.push_back(&place);
    std::stable_sort(order.begin(), order.end(), [](const layout::TextPlace* a, const layout::TextPlace* b) {
        return a->box.top != b->box.top ? a->box.top < b->box.top : a->box.left < b->box.left;
    });
    std::vector<DrawnPart> parts;
    for (const layout::TextPlace* place : order) {
        const std::wstring name = Spoken(Wide(dialog.text(*place)));
        const bool link = place->role == layout::Role::Link;
        if (!link && std::any_of(parts.begin(), parts.end(), [&](const DrawnPart& p) { return p.name == name; }))
            continue;  // a twin drawn under or over the other
        DrawnPart part{name, link ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT, {}, [at = dialog.place, place] { return at(*place); }, {}};
        if (link) {
            part.action = L"Jump";  // the system's word for a link's action
            part.act = [open = dialog.open, index = place->link] { open(index); };
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace klavion::win32::accessibility
