/*
 * Reads and edits INI text by byte offsets, so an edit touches only the span it replaces or the
 * point where it inserts. Reading and writing share one search: Find walks the lines from
 * SplitLines and returns a Place, from which IniValue cuts the value and WithIniValue chooses
 * between replacing, inserting and appending. No state is kept between calls, and an edit returns
 * a new string.
 */
#include "frontends/qt/desktop/ini_text.h"

namespace klavion::desktop {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

struct Line {
    std::size_t begin;  // offset of the line in the text
    std::size_t end;    // offset of its line end (LF, CRLF or CR), or the text's end
};

// The lines after a leading byte-order mark.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t begin = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back({begin, end});
        // In "a\r\nb" the end is 1 and the next line begins at 3; a lone CR or LF advances by 1.
        // On a last line without an ending, begin passes the text's size and the loop stops.
        begin = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

// How the text's lines end: CR in a text without line feeds (old Mac
// files), CRLF when its first line feed follows a CR, else LF.
std::string_view LineEnd(std::string_view text)
{
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos)
        return text.find('\r') == std::string_view::npos ? "\n" : "\r";
    return feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

// "[name]", optionally followed by a comment: the name, else nullopt.
std::optional<std::string_view> SectionName(std::string_view line)
{
    if (!line.starts_with('['))
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // Text other than a comment after the bracket, as in "[a] x", makes this an ordinary line,
    // which does not end the current section.
    const std::string_view rest = Trim(line.substr(close + 1));
    if (!rest.empty() && rest.front() != ';' && rest.front() != '#')
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// Where the key's line is, or where a new line for it would go.
struct Place {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    std::size_t sectionEnd = 0;  // offset after the section's last non-blank line
};

Place Find(std::string_view text, std::string_view section, std::string_view key)
{
    Place place;
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        const std::string_view content = Trim(text.substr(line.begin, line.end - line.begin));
        if (const auto name = SectionName(content)) {
            // The next header of any name ends the search, so a later section with the same name
            // is not looked at.
            if (inSection)
                break;
            inSection = *name == section;
            if (inSection) {
                place.sectionFound = true;
                // In a section without entries, a new key goes right below the header.
                place.sectionEnd = line.end;
            }
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move the end, so a new key lands above the gap before the next
        // section.
        if (!content.empty())
            place.sectionEnd = line.end;
        const auto equals = content.find('=');
        // The first of duplicate keys wins. A commented-out ";key=1" yields the name ";key" and so
        // does not match "key".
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
    // Find accepts only lines with an equals sign, so one is found here. Splitting at the first
    // keeps later ones: "a=b=c" gives "b=c".
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const std::string entry = std::string(key) + "=" + std::string(value);
    const std::string eol(LineEnd(text));
    const Place place = Find(text, section, key);
    std::string result(text);
    if (place.keyLine) {
        // The span excludes the line end, which survives; indentation and anything after the old
        // value are replaced too.
        result.replace(place.keyLine->begin, place.keyLine->end - place.keyLine->begin, entry);
    } else if (place.sectionFound) {
        // The line end goes first because sectionEnd lies before the existing one: in "[a]\nx=1\n"
        // it is 7, and inserting "\ny=2" there gives "[a]\nx=1\ny=2\n".
        result.insert(place.sectionEnd, eol + entry);
    } else {
        const bool blank = result.empty() || result == ByteOrderMark;
        // An unfinished last line is closed first; the next step then adds the blank line before
        // the new section.
        if (!blank && result.back() != '\n' && result.back() != '\r')
            result += eol;
        if (!blank)
            result += eol;
        result += "[" + std::string(section) + "]" + eol + entry + eol;
    }
    return result;
}

std::string WithIniValues(std::string_view text, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string result(text);
    // Each key is searched for afresh, since the previous edit may have shifted the offsets.
    for (const auto& [key, value] : values)
        result = WithIniValue(result, section, key, value);
    return result;
}

bool FitsOnOneLine(std::string_view value)
{
    return value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace klavion::desktop
