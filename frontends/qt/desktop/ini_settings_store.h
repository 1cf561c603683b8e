#pragma once
// The settings store on this desktop: an INI file per application.
#include <string>

#include "app/settings_store.h"

namespace klavion::desktop {

// Keeps each application's values in <config folder>/<appName>.conf, an INI
// file with one group per section; the config folder honours XDG_CONFIG_HOME.
// A save changes only its own lines of the file, and replaces the file only
// once the new one is wholly on the disk. Only a regular file of a sane size
// is read or replaced. What goes wrong is said once, in one line on stderr;
// the values then come from the defaults.
class IniSettingsStore final : public app::SettingsStore {
public:
    std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                           const std::string& defaultText) override;
    bool SaveSettings(const std::string& appName, const std::string& section, const Entries& entries) override;

private:
    void ReportOnce(const std::string& line);
    bool reported_ = false;
};

}  // namespace klavion::desktop
