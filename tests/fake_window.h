#pragma once
// A main window and the program's settings kept in memory, for the start-up
// and exit sequences and the windows.
#include <map>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/settings_store.h"
#include "app/window_host.h"

namespace klavion::test {

class FakeWindow final : public app::WindowHost {
public:
    void SetBusyPointer(bool busy) override { pointerLog.push_back(busy ? "busy" : "default"); }
    float Top() const override { return top; }
    float Left() const override { return left; }
    void SetTop(float twips) override { top = twips; }
    void SetLeft(float twips) override { left = twips; }
    std::vector<app::ScreenArea> Screens() const override { return screens; }
    bool IsNormalState() const override { return normal; }
    bool HasDesktopPosition() const override { return placeable; }
    void EndProgram() override { ++ends; }

    float top = 2160;  // where the window is created
    float left = 1365;
    std::vector<app::ScreenArea> screens = {{0, 0, 19200, 15360}};  // 1280 x 1024 pixels
    bool normal = true;
    bool placeable = true;  // false: a Wayland compositor places it
    int ends = 0;
    std::vector<std::string> pointerLog;
};

class MemoryStore : public app::SettingsStore {
public:
    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& defaultText) override
    {
        const auto it = values.find(app + "/" + section + "/" + key);
        return it == values.end() ? defaultText : it->second;
    }
    bool SaveSettings(const std::string& app, const std::string& section, const Entries& entries) override
    {
        for (const auto& [key, text] : entries)
            saves.push_back(key);
        ++writes;
        if (failWrites)
            return false;
        for (const auto& [key, text] : entries)
            values[app + "/" + section + "/" + key] = text;
        return true;
    }

    // The value stored under one of the program's keys.
    std::string& At(const char* key) { return values[std::string(app::SettingsApp) + "/" + app::SettingsGroup + "/" + key]; }

    std::map<std::string, std::string> values;  // by "application/section/key"
    std::vector<std::string> saves;  // every key saved, in order
    int writes = 0;                  // how many saves, one per call
    bool failWrites = false;
};

// The program's settings over a store in memory, which the test reads back.
class MemorySettings final : public MemoryStore, public app::Settings {
public:
    MemorySettings() : app::Settings(static_cast<MemoryStore&>(*this)) {}
};

}  // namespace klavion::test
