#pragma once
// The settings store where Windows keeps such a program's per-user values:
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>,
// one string value per key. Values stored there before keep working.
#include "app/settings_store.h"

namespace klavion::win32 {

class RegistrySettingsStore final : public app::SettingsStore {
public:
    std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                           const std::string& defaultText) override;
    bool SaveSettings(const std::string& appName, const std::string& section, const Entries& entries) override;
};

}  // namespace klavion::win32
