/*
 * Converts one window coordinate between stored text and twips, and tests it against one screen
 * dimension.
 */
#include "app/window_position.h"

#include <charconv>
#include <cmath>

namespace klavion::app {

std::optional<float> ParsePositionText(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars accepts no plus sign, so one is skipped; in "+-5" it stays and makes the parse
    // fail.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    float value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // An unread tail, as in "12abc", is no error to from_chars, hence the end check.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string PositionText(float twips)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, twips, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

bool OffScreen(float position, float screenExtent, float margin)
{
    // An extent of 15360 with margin 600 gives 14760, itself still on screen.
    const float limit = screenExtent - margin;
    return position < 0 || position > limit;
}

}  // namespace klavion::app
