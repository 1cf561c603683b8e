#include "frontends/win32/output_menu.h"

#include <functional>
#include <vector>

#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

namespace {

// Each choice is an item whose command is its place in this list, plus one.
using Choices = std::vector<std::function<bool()>>;

void AddEntries(HMENU menu, const std::vector<app::MenuEntry>& entries, Choices& choices)
{
    for (const app::MenuEntry& entry : entries) {
        choices.push_back(entry.choose);
        UINT flags = MF_STRING | (entry.checked ? MF_CHECKED : 0) | (entry.enabled ? 0 : MF_GRAYED);
        // A greyed entry says why in its own line: Windows menus show no tips.
        const std::string caption = entry.enabled ? entry.caption : entry.caption + "\t" + entry.tip;
        AppendMenuW(menu, flags, choices.size(), Wide(caption).c_str());
    }
}

// Marks the checked entries with a radio bullet, as one choice among several.
void ShowAsRadioItems(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) && !(info.fType & MFT_SEPARATOR)) {
            info.fType |= MFT_RADIOCHECK;
            SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        }
    }
}

HMENU Submenu(const std::vector<app::MenuEntry>& entries, Choices& choices, bool unconnectedApart)
{
    HMENU submenu = CreatePopupMenu();
    AddEntries(submenu, entries, choices);
    if (unconnectedApart && entries.size() > 1)
        InsertMenuW(submenu, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ShowAsRadioItems(submenu);
    return submenu;
}

void AddSubmenu(HMENU menu, const char* caption, const std::vector<app::MenuEntry>& entries, Choices& choices,
                bool unconnectedApart)
{
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Submenu(entries, choices, unconnectedApart)),
                Wide(caption).c_str());
}

void AddGreyed(HMENU menu, const char* caption) { AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, Wide(caption).c_str()); }

}  // namespace

void ShowOutputMenu(const app::OutputMenu& model, HWND owner, POINT screen)
{
    using app::OutputMenu;
    Choices choices;
    HMENU menu = CreatePopupMenu();
    if (!model.statusLine.empty()) {
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, Wide(model.statusLine).c_str());
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    if (!model.outputs.empty())
        AddSubmenu(menu, OutputMenu::OutputsCaption, model.outputs, choices, false);
    if (model.canConnect)
        AddSubmenu(menu, OutputMenu::ConnectCaption, model.destinations, choices, true);
    else
        AddGreyed(menu, OutputMenu::ConnectCaption);

    // A single input (Windows' devices) is its sources: "MIDI input" lists
    // None and each device.
    if (!model.inputs.empty() || model.canConnectFrom)
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    if (!model.inputs.empty()) {
        AddSubmenu(menu, OutputMenu::InputsCaption, model.inputs, choices, false);
        if (model.canConnectFrom)
            AddSubmenu(menu, OutputMenu::SourcesCaption, model.sources, choices, true);
        else
            AddGreyed(menu, OutputMenu::SourcesCaption);
    } else if (model.canConnectFrom) {
        AddSubmenu(menu, OutputMenu::InputsCaption, model.sources, choices, true);
    }

    // The menu belongs to the window's thread until it closes; the choice is
    // applied after, so that the device is never switched under a menu.
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y,
        owner, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > choices.size())
        return;
    if (!choices[chosen - 1]())
        MessageBoxW(owner, Wide(app::OutputMenu::NotRemembered).c_str(), L"Klavion", MB_OK | MB_ICONWARNING);
}

}  // namespace klavion::win32
