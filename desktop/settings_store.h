#pragma once
// The per-user store of text values, addressed by application name, section
// and key.
#include <string>
#include <utility>
#include <vector>

namespace klavion::desktop {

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

// Keeps each application's values in <config folder>/<appName>.conf, an INI
// file with one group per section; the config folder honours XDG_CONFIG_HOME.
// A save changes only its own lines of the file, and replaces the file only
// once the new one is wholly on the disk. Only a regular file of a sane size
// is read or replaced. What goes wrong is said once, in one line on stderr;
// the values then come from the defaults.
class IniSettingsStore final : public SettingsStore {
public:
    std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                           const std::string& defaultText) override;
    bool SaveSettings(const std::string& appName, const std::string& section, const Entries& entries) override;

private:
    void Report(const std::string& line);
    bool reported_ = false;
};

}  // namespace klavion::desktop
