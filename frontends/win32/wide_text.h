/*
 * Converts whole strings between UTF-8 and UTF-16, measuring first and then filling a string of
 * that length.
 */
#pragma once
// The program's texts are UTF-8; Windows takes and gives UTF-16.
#include <windows.h>

#include <string>

namespace klavion::win32 {

inline std::wstring Wide(const std::string& utf8)
{
    // The length is passed explicitly, so the result counts no terminator; an empty text measures
    // 0 and comes back empty. With no flags set, malformed bytes are replaced rather than refused.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

inline std::string Narrow(const std::wstring& utf16)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace klavion::win32
