#pragma once
// The per-user store of text values, addressed by application name, section
// and key: what each front-end adapts to its platform's own store.
#include <string>
#include <utility>
#include <vector>

namespace klavion::app {

class SettingsStore {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;  // key, text

    virtual ~SettingsStore() = default;
    // The stored text, or `defaultText` when nothing is stored under the key.
    virtual std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                                   const std::string& defaultText) = 0;
    // Saves several values together: all of them, or none. False when they
    // could not be written.
    virtual bool SaveSettings(const std::string& appName, const std::string& section, const Entries& entries) = 0;

    bool SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                     const std::string& text)
    {
        return SaveSettings(appName, section, {{key, text}});
    }
};

}  // namespace klavion::app
