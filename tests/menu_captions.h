#pragma once
// A menu's entries as readable lines: the caption, " *" when checked, and
// the tip in brackets when greyed.
#include <string>
#include <vector>

#include "app/output_menu.h"

namespace klavion::test {

inline std::vector<std::string> Captions(const std::vector<app::MenuEntry>& entries)
{
    std::vector<std::string> captions;
    for (const app::MenuEntry& entry : entries)
        captions.push_back(entry.caption + (entry.checked ? " *" : "") + (entry.enabled ? "" : " (" + entry.tip + ")"));
    return captions;
}

}  // namespace klavion::test
