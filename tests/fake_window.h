#pragma once
// A main window and settings store kept in memory, for the start-up and exit
// sequences.
#include <map>
#include <string>
#include <vector>

#include "desktop/settings_store.h"
#include "mainwindow/window_host.h"

namespace klavion::test {

class FakeWindow final : public mainwindow::WindowHost {
public:
    void SetBusyPointer(bool busy) override { pointerLog.push_back(busy ? "busy" : "default"); }
    float Top() const override { return top; }
    float Left() const override { return left; }
    void SetTop(float twips) override { top = twips; }
    void SetLeft(float twips) override { left = twips; }
    std::vector<mainwindow::ScreenArea> Screens() const override { return screens; }
    bool IsNormalState() const override { return normal; }
    void EndProgram() override { ++ends; }

    float top = 2160;  // where the window is created
    float left = 1365;
    std::vector<mainwindow::ScreenArea> screens = {{0, 0, 19200, 15360}};  // 1280 x 1024 pixels
    bool normal = true;
    int ends = 0;
    std::vector<std::string> pointerLog;
};

class MemorySettings final : public desktop::SettingsStore {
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

    std::map<std::string, std::string> values;
    std::vector<std::string> saves;  // every key saved, in order
    int writes = 0;                  // how many saves, one per call
    bool failWrites = false;
};

}  // namespace klavion::test
