#pragma once
// Reading and editing one value of INI text in place: every other byte of the
// text, comments and lines it cannot read included, stays as it was.
#include <optional>
#include <string>
#include <string_view>

namespace klavion::desktop {

// The value of `key` in `[section]`, blanks around it and one pair of
// surrounding double quotes removed; nullopt when the key is absent.
std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key);

// `text` with `key` in `[section]` set to `value`: the key's line replaced,
// or a line added at the end of the section, or the section added at the end.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace klavion::desktop
