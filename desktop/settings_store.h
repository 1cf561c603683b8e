#pragma once
// The per-user store of text values, addressed by application name, section
// and key.
#include <string>

namespace klavion::desktop {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or `defaultText` when nothing is stored under the key.
    virtual std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                                   const std::string& defaultText) = 0;
    // False when the value could not be written.
    virtual bool SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                             const std::string& text) = 0;
};

// Keeps each application's values in <config folder>/<appName>.conf, an INI
// file with one group per section; the config folder honours XDG_CONFIG_HOME.
// A save changes only its own line of the file.
class IniSettingsStore final : public SettingsStore {
public:
    std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                           const std::string& defaultText) override;
    bool SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                     const std::string& text) override;
};

}  // namespace klavion::desktop
