// Plays one note through the Windows MIDI mapper the way the program starts:
// the start-up sequence over a window that is not there and settings kept in
// memory, a letter key down and up, then the exit sequence.
#include <map>
#include <string>

#include "app/exit_sequence.h"
#include "app/startup_sequence.h"
#include "controls/midi_engine.h"
#include "keyboard/input_mapping.h"
#include "outputs/winmm_output.h"

namespace {

using namespace klavion;

struct NoKeys {
    void SetKeyPressed(int, bool) {}
};

class NoWindow final : public app::WindowHost {
public:
    void SetBusyPointer(bool) override {}
    float Top() const override { return top_; }
    float Left() const override { return left_; }
    void SetTop(float twips) override { top_ = twips; }
    void SetLeft(float twips) override { left_ = twips; }
    std::vector<app::ScreenArea> Screens() const override { return {{0, 0, 19200, 15360}}; }
    bool IsNormalState() const override { return true; }
    void EndProgram() override {}

private:
    float top_ = 0, left_ = 0;
};

class MemoryStore final : public app::SettingsStore {
public:
    std::string GetSetting(const std::string&, const std::string&, const std::string& key,
                           const std::string& defaultText) override
    {
        const auto it = values_.find(key);
        return it == values_.end() ? defaultText : it->second;
    }
    bool SaveSettings(const std::string&, const std::string&, const Entries& entries) override
    {
        for (const auto& [key, text] : entries)
            values_[key] = text;
        return true;
    }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace

int main()
{
    controls::MidiEngine engine([] {
        std::string error;
        return outputs::OpenWinmmOutput(&error);
    });
    NoWindow window;
    MemoryStore store;
    app::Settings settings(store);
    app::RunStartup(window, settings, engine);
    NoKeys keys;
    keyboard::NoteEngine<NoKeys> notes(engine.port, engine.state, keys);
    keyboard::InputMapping<NoKeys> input(notes);
    input.KeyDown('G', 0);
    input.KeyUp();
    app::RunExit(window, settings, engine.port);
    return 0;
}
