#pragma once
// Reading and editing values of INI text in place: every other byte of the
// text, comments, a byte-order mark and lines it cannot read included, stays
// as it was. Lines may end in LF, CRLF or CR; a group header may carry a
// comment after its closing bracket.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace klavion::desktop {

// The value of `key` in `[section]`, blanks around it and one pair of
// surrounding double quotes removed; nullopt when the key is absent.
std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key);

// `text` with `key` in `[section]` set to `value`: the key's line replaced,
// or a line added at the end of the section, or the section added at the end.
// New lines end the way the text's first line does.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

// The same for several keys at once, in order.
std::string WithIniValues(std::string_view text, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values);

// A value that would not stay on its own line (it holds a line break).
bool FitsOnOneLine(std::string_view value);

}  // namespace klavion::desktop
