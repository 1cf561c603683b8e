#pragma once
// Tables of outputs for the application's tests: one shaped as Linux's
// (several outputs, one taking a soundfont, one with destinations) and one
// shaped as Windows' (a single output whose destinations are devices). Their
// outputs record into one shared record and open as the test arranges.
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/output_table.h"
#include "tests/recording_output.h"

namespace klavion::test {

struct FakeOutputWorld {
    OutputRecord record;
    std::vector<app::Destination> destinations;  // what the output with destinations offers now
    std::vector<std::string> opened;             // "name:destination" for each open asked
    std::string soundFontMissing;                // what the soundfont output lacks
    std::string jackMissing;                     // why the JACK output cannot open now
    int jackAsked = 0;                           // how often that was asked
    std::thread::id openedOn;                    // the thread of the last open asked
    // Run by each open before it answers, on its thread: a test holds the
    // open up here.
    std::function<void()> duringOpen;
};

inline FakeOutputWorld& World()
{
    static FakeOutputWorld world;
    return world;
}

namespace fake {

inline std::unique_ptr<midi::MidiOutput> Open(const app::OutputRequest& request, std::string* error)
{
    FakeOutputWorld& world = World();
    world.opened.push_back(request.output.value + ":" + request.connect.value);
    world.openedOn = std::this_thread::get_id();
    if (world.duringOpen)
        world.duringOpen();
    if (world.record.failOpen) {
        *error = "the fake refuses";
        return nullptr;
    }
    const std::string& wanted = request.connect.value;
    const auto there = std::ranges::find(world.destinations, wanted, &app::Destination::name);
    if (!wanted.empty() && there == world.destinations.end())
        *error = "\"" + wanted + "\" is not there; unconnected";
    else if (!wanted.empty() && !there->whyUnavailable.empty()) {
        *error = there->whyUnavailable;
        return nullptr;
    }
    return world.record.Factory()();
}

inline std::string Never(const app::Choice&) { return {}; }
inline std::string SoundFontMissing(const app::Choice&) { return World().soundFontMissing; }
inline std::string JackMissing(const app::Choice&)
{
    ++World().jackAsked;
    return World().jackMissing;
}
inline std::vector<app::Destination> Destinations(const std::string&) { return World().destinations; }

constexpr app::OutputRow SeveralRows[] = {
    {"synth", "&Built-in synthesizer", nullptr, true, Open, SoundFontMissing, nullptr},
    {"jack", "&JACK", "&No connection", false, Open, JackMissing, Destinations},
    {"none", "&None", nullptr, false, Open, Never, nullptr},
};
constexpr app::OutputRow OneRow[] = {
    {"winmm", "&MIDI devices", "MIDI &Mapper", false, Open, Never, Destinations},
};

}  // namespace fake

template <const auto& TheRows>
class FakeOutputs final : public app::OutputTable {
public:
    FakeOutputs() { World() = {}; }
    std::span<const app::OutputRow> Rows() const override { return TheRows; }
};

using SeveralOutputs = FakeOutputs<fake::SeveralRows>;
using DeviceOutputs = FakeOutputs<fake::OneRow>;

}  // namespace klavion::test
