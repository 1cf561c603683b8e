#pragma once
// A table of inputs for the application's tests, shaped as Linux's (JACK,
// ALSA, none), whose inputs open, refuse or are unavailable as the test
// arranges, and record what was opened.
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/input_table.h"

namespace klavion::test {

struct FakeInputWorld {
    std::map<std::string, std::string> unavailable;  // name: why it cannot open now
    std::string refuse;                              // why an open fails; empty: it opens
    std::vector<app::Destination> sources;
    std::vector<std::string> opened;  // "name:source" for each open asked
    std::thread::id openedOn;         // the thread of the last open asked
    std::map<std::string, int> asked;  // name: how often why it cannot open was asked
    std::thread::id sourcesListedOn;   // the thread that last listed the sources
    int open = 0;                     // inputs open now
    // Run by each open before it answers, on its thread: a test holds the
    // open up here.
    std::function<void()> duringOpen;
};

inline FakeInputWorld& InputWorld()
{
    static FakeInputWorld world;
    return world;
}

namespace fake {

class CountedInput final : public midi::MidiInput {
public:
    CountedInput() { ++InputWorld().open; }
    ~CountedInput() override { --InputWorld().open; }
};

template <const char* Name>
std::unique_ptr<midi::MidiInput> OpenInput(const app::InputRequest& request, midi::InputThrough&, std::string* error)
{
    FakeInputWorld& world = InputWorld();
    world.opened.push_back(std::string(Name) + ":" + request.from.value);
    world.openedOn = std::this_thread::get_id();
    if (world.duringOpen)
        world.duringOpen();
    if (!world.refuse.empty()) {
        *error = world.refuse;
        return nullptr;
    }
    return std::make_unique<CountedInput>();
}

template <const char* Name>
std::string WhyInputUnavailable()
{
    ++InputWorld().asked[Name];
    const auto found = InputWorld().unavailable.find(Name);
    return found == InputWorld().unavailable.end() ? "" : found->second;
}

inline std::vector<app::Destination> Sources(const std::string&)
{
    InputWorld().sourcesListedOn = std::this_thread::get_id();
    return InputWorld().sources;
}

inline constexpr char Jack[] = "jack";
inline constexpr char Alsa[] = "alsa";
constexpr app::InputRow InputRows[] = {
    {Jack, "&JACK", "&No connection", OpenInput<Jack>, WhyInputUnavailable<Jack>, Sources},
    {Alsa, "&ALSA", "&No connection", OpenInput<Alsa>, WhyInputUnavailable<Alsa>, Sources},
    app::NoInputRow,
};
constexpr const char* InputFallbacks[] = {Alsa, Jack};

}  // namespace fake

class FakeInputs final : public app::InputTable {
public:
    FakeInputs() { InputWorld() = {}; }
    std::span<const app::InputRow> Rows() const override { return fake::InputRows; }
    std::span<const char* const> Fallbacks() const override { return fake::InputFallbacks; }
};

}  // namespace klavion::test
