/*
 * Scans the text line by line for one key of one section, then cuts or splices at the offsets
 * found, so nothing else is parsed or rebuilt. Reading and writing share that one search, so an
 * edit lands on the very line a read takes its value from. When the key is missing, the search has
 * already noted where in the section a new line belongs.
 */
#include "desktop/ini_text.h"

#include <vector>

namespace klavion::desktop {

namespace {

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

struct Line {
    std::size_t begin;  // offset of the line in the text
    std::size_t end;    // offset of its line feed, or the text's end
};

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back({begin, end});
        begin = end + 1;
    }
    return lines;
}

bool IsSectionHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// Where the key's line is, or where a new line for it would go.
struct Place {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    std::size_t sectionEnd = 0;  // offset after the section's last non-blank line
};

// The first section of that name counts, and in it the first line with the key; later duplicates
// are passed over. Names compare exactly, case included.
Place Find(std::string_view text, std::string_view section, std::string_view key)
{
    Place place;
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        const std::string_view content = Trim(text.substr(line.begin, line.end - line.begin));
        if (IsSectionHeader(content)) {
            if (inSection)
                break;
            inSection = Trim(content.substr(1, content.size() - 2)) == section;
            if (inSection) {
                place.sectionFound = true;
                place.sectionEnd = line.end;
            }
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move the end, so a new key joins the others rather than following the
        // gap: in "[a]\nx=1\n\n[b]" the end of a stays at 7.
        if (!content.empty())
            place.sectionEnd = line.end;
        const auto equals = content.find('=');
        if (equals != std::string_view::npos && Trim(content.substr(0, equals)) == key && !place.keyLine)
            place.keyLine = line;
    }
    return place;
}

}  // namespace

std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key)
{
    const Place place = Find(text, section, key);
    if (!place.keyLine)
        return std::nullopt;
    const std::string_view line = text.substr(place.keyLine->begin, place.keyLine->end - place.keyLine->begin);
    // Find() records only lines with an equals sign, so there is one here; the first splits the
    // line, and "a=b=c" yields "b=c".
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // Done after trimming, so blanks inside the quotes survive; a lone quote stays.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const std::string entry = std::string(key) + "=" + std::string(value);
    const Place place = Find(text, section, key);
    std::string result(text);
    if (place.keyLine) {
        // Keep a carriage return that ends the old line.
        std::size_t end = place.keyLine->end;
        if (end > place.keyLine->begin && text[end - 1] == '\r')
            --end;
        result.replace(place.keyLine->begin, end - place.keyLine->begin, entry);
    } else if (place.sectionFound) {
        // The offset lies before any line feed that ends the old last line, and that line feed now
        // ends the new entry.
        result.insert(place.sectionEnd, "\n" + entry);
    } else {
        if (!result.empty() && result.back() != '\n')
            result += '\n';
        if (!result.empty())
            result += '\n';
        result += "[" + std::string(section) + "]\n" + entry + "\n";
    }
    return result;
}

}  // namespace klavion::desktop
