/*
 * Reads and writes text settings in the current user's registry, under a path made by KeyPath for
 * both, so that GetSetting finds what SaveSettings stores. A read that fails gives the caller's
 * default and a write that fails gives false.
 */
#include "win32/registry_settings_store.h"

#include <windows.h>

#include <vector>

namespace klavion::win32 {

namespace {

std::string KeyPath(const std::string& appName, const std::string& section)
{
    return "Software\\VB and VBA Program Settings\\" + appName + "\\" + section;
}

}  // namespace

std::string RegistrySettingsStore::GetSetting(const std::string& appName, const std::string& section,
                                              const std::string& key, const std::string& defaultText)
{
    DWORD size = 0;
    const std::string path = KeyPath(appName, section);
    // The first call asks only for the size in bytes, with the terminating null; the second fills
    // a buffer of that size.
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0)
        return defaultText;
    std::vector<char> text(size);
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return defaultText;
    return std::string(text.data());
}

bool RegistrySettingsStore::SaveSettings(const std::string& appName, const std::string& section,
                                         const Entries& entries)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(appName, section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool saved = true;
    for (const auto& [name, text] : entries) {
        // After the first failure the rest are not written, while those before it stay. The size
        // counts the terminating null, so a text of 2 characters takes 3 bytes.
        saved = saved && RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return saved;
}

}  // namespace klavion::win32
