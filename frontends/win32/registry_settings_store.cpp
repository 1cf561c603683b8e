/*
 * Reads and writes string values under a per-user registry key built from the application's name
 * and a section. Text is UTF-8 for the caller and UTF-16 in the registry, converted at each
 * crossing. Reading falls back to the caller's default when a value cannot be had as a string;
 * saving reports whether every entry was written.
 */
#include "frontends/win32/registry_settings_store.h"

#include <windows.h>

#include <vector>

#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

namespace {

std::wstring KeyPath(const std::string& appName, const std::string& section)
{
    return L"Software\\VB and VBA Program Settings\\" + Wide(appName) + L"\\" + Wide(section);
}

}  // namespace

std::string RegistrySettingsStore::GetSetting(const std::string& appName, const std::string& section,
                                              const std::string& key, const std::string& defaultText)
{
    DWORD size = 0;  // bytes
    const std::wstring path = KeyPath(appName, section), name = Wide(key);
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0)
        return defaultText;
    // The first call gave the size in bytes, terminator included: "abc" takes 8, so 5 characters
    // are set aside, the last a spare zero.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return defaultText;
    return Narrow(std::wstring(text.data()));
}

bool RegistrySettingsStore::SaveSettings(const std::string& appName, const std::string& section,
                                         const Entries& entries)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(appName, section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool saved = true;
    for (const auto& [name, text] : entries) {
        const std::wstring value = Wide(text);
        // After one failure the remaining entries are skipped, while those already written stay.
        // The size is in bytes and counts the terminator.
        saved = saved && RegSetValueExW(key, Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return saved;
}

}  // namespace klavion::win32
