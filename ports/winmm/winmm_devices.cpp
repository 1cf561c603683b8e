/*
 * Turns winmm's wide strings into UTF-8, and a failed call's result into words that fit inside a
 * longer sentence.
 */
#include "ports/winmm/winmm_devices.h"

#include <cctype>

namespace klavion::ports {

std::string Utf8(const wchar_t* wide)
{
    // Given -1, the length counts the closing null: 1 is an empty string and 0 a failed
    // conversion, so both return empty.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

std::string SystemText(MMRESULT result, MMRESULT(WINAPI* errorText)(MMRESULT, LPWSTR, UINT))
{
    wchar_t text[MAXERRORLENGTH] = {};
    if (errorText(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR || text[0] == L'\0')
        return "error " + std::to_string(result);
    // A sentence of its own, said within one of ours: without its full stop.
    std::string said = Utf8(text);
    // The cast matters: UTF-8 bytes above 127 may be negative as char, which isspace does not
    // allow.
    while (!said.empty() && (said.back() == '.' || std::isspace(static_cast<unsigned char>(said.back()))))
        said.pop_back();
    return said;
}

}  // namespace klavion::ports
