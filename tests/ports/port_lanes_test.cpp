#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "core/midi/midi_message.h"
#include "ports/port_lanes.h"

namespace klavion::test {
namespace {

using midi::ControlChange;
using midi::NoteOn;
using Message = std::array<int, 3>;

// Long enough for any machine under any sanitizer; a thread still waiting
// then is waiting for the other.
constexpr auto Patience = std::chrono::seconds(30);

// The port's side: every write, and whether two ever overlapped.
struct Port {
    std::mutex mutex;  // the record's, never held across a write's wait
    std::vector<Message> written;
    std::vector<std::thread::id> writers;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};

    void Write(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        {
            const std::lock_guard lock(mutex);
            written.push_back({status, data1, data2});
            writers.push_back(std::this_thread::get_id());
        }
        inside.fetch_sub(1);
    }
    std::vector<Message> Written()
    {
        const std::lock_guard lock(mutex);
        return written;
    }
};

// Both threads send at once as fast as they can, in rounds of fewer than a
// lane holds (a lane that fills drops, below): the port is written by one
// thread at a time, and gets every message of each once, in its order,
// by the time both have returned.
TEST(PortLanes, BothThreadsAtOnceLoseNothingAndKeepTheirOrder)
{
    constexpr int Rounds = 20, PerRound = 1000;
    Port port;
    ports::PortLanes lanes([&](auto s, auto d1, auto d2) { port.Write(s, d1, d2); });
    // A note-on and its release on channel 0 from the window, on channel 1
    // from the input.
    const auto nth = [](int channel, int i) {
        return Message{NoteOn + channel, (i / 2) % 128, i % 2 == 0 ? 100 : 0};
    };
    const auto send = [&](int channel, int round, auto put) {
        for (int i = round * PerRound; i < (round + 1) * PerRound; ++i) {
            const Message m = nth(channel, i);
            put(static_cast<std::uint8_t>(m[0]), static_cast<std::uint8_t>(m[1]), static_cast<std::uint8_t>(m[2]));
        }
    };
    std::array<int, 2> next{0, 0};
    for (int round = 0; round < Rounds; ++round) {
        std::thread window([&] { send(0, round, [&](auto s, auto d1, auto d2) { lanes.Send(s, d1, d2); }); });
        std::thread input([&] { send(1, round, [&](auto s, auto d1, auto d2) { lanes.PassOn(s, d1, d2); }); });
        window.join();
        input.join();
        ASSERT_FALSE(port.overlapped);
        const std::vector<Message> written = port.Written();
        for (std::size_t at = static_cast<std::size_t>(next[0] + next[1]); at < written.size(); ++at) {
            const int channel = midi::ChannelOf(static_cast<std::uint8_t>(written[at][0]));
            ASSERT_LT(channel, 2);
            ASSERT_EQ(written[at], nth(channel, next[channel]));
            ++next[channel];
        }
        ASSERT_EQ(next, (std::array<int, 2>{(round + 1) * PerRound, (round + 1) * PerRound})) << "round " << round;
    }
    // Every note was released: the close has nothing to end.
    lanes.Close();
    EXPECT_EQ(port.Written().size(), static_cast<std::size_t>(2 * Rounds * PerRound));
}

// A port whose write of note 60 does not return until it is let go: the
// thread that sent it stays inside, holding the port.
struct StuckPort : Port {
    std::mutex stuck;
    std::condition_variable changed;
    bool writing = false, mayReturn = false;
    ports::PortLanes lanes{[this](auto s, auto d1, auto d2) {
        Write(s, d1, d2);
        std::unique_lock lock(stuck);
        if (s == NoteOn && d1 == 60) {
            writing = true;
            changed.notify_all();
            changed.wait_for(lock, Patience, [this] { return mayReturn; });
        }
    }};

    bool WaitUntilWriting()
    {
        std::unique_lock lock(stuck);
        return changed.wait_for(lock, Patience, [this] { return writing; });
    }
    void LetGo()
    {
        const std::lock_guard lock(stuck);
        mayReturn = true;
        changed.notify_all();
    }
};

// The window's thread is inside a write that does not return: the input's
// message still goes in without waiting, and the window's thread writes it
// right after its own.
TEST(PortLanes, AThreadInsideAWriteHoldsTheOtherUpNot)
{
    StuckPort port;
    std::promise<std::thread::id> windowId;
    std::thread window([&] {
        windowId.set_value(std::this_thread::get_id());
        port.lanes.Send(NoteOn, 60, 100);
    });
    const std::thread::id windowThread = windowId.get_future().get();
    ASSERT_TRUE(port.WaitUntilWriting());
    auto passed = std::async(std::launch::async, [&] { port.lanes.PassOn(NoteOn + 1, 62, 90); });
    const bool returned = passed.wait_for(Patience) == std::future_status::ready;
    port.LetGo();
    window.join();
    passed.wait();
    EXPECT_TRUE(returned) << "the input's thread waited for the window's write";
    EXPECT_EQ(port.Written(), (std::vector<Message>{{NoteOn, 60, 100}, {NoteOn + 1, 62, 90}}));
    EXPECT_EQ(port.writers.back(), windowThread);
    port.lanes.Close();
}

// While the port does not take what is written, the input's lane fills and
// its messages are dropped: an all-notes-off on every channel takes their
// place once there is room, so that no dropped release leaves a note on.
TEST(PortLanes, WhatDidNotFitEndsEveryNote)
{
    StuckPort port;
    std::thread window([&] { port.lanes.Send(NoteOn, 60, 100); });
    ASSERT_TRUE(port.WaitUntilWriting());
    constexpr int Sent = 3000;  // far more than a lane holds
    for (int i = 0; i < Sent; ++i)
        port.lanes.PassOn(NoteOn + 1, static_cast<std::uint8_t>(i % 128), 100);
    port.LetGo();
    window.join();
    port.lanes.PassOn(NoteOn + 2, 61, 100);
    const std::vector<Message> written = port.Written();
    ASSERT_GT(written.size(), 17u);
    const std::size_t kept = written.size() - 18;  // the note 60, the input's that fitted, 16, the last
    EXPECT_LT(kept, static_cast<std::size_t>(Sent));
    for (int channel = 0; channel < midi::ChannelCount; ++channel) {
        EXPECT_EQ(written[1 + kept + static_cast<std::size_t>(channel)],
                  (Message{ControlChange + channel, midi::AllNotesOffController, 0}));
    }
    EXPECT_EQ(written.back(), (Message{NoteOn + 2, 61, 100}));
    // Only what came after the all-notes-off still sounds.
    port.lanes.Close();
    EXPECT_EQ(port.Written().back(), (Message{NoteOn + 2, 61, 0}));
    EXPECT_EQ(port.Written().size(), written.size() + 1);
}

// The close ends what both lanes left sounding, by the notes' one rule:
// the input's all-notes-off ended its channel's notes already.
TEST(PortLanes, TheCloseEndsWhatEitherLaneLeftSounding)
{
    Port port;
    ports::PortLanes lanes([&](auto s, auto d1, auto d2) { port.Write(s, d1, d2); });
    lanes.Send(NoteOn + 3, 60, 100);
    lanes.PassOn(NoteOn + 5, 64, 100);
    lanes.PassOn(NoteOn + 6, 65, 100);
    lanes.PassOn(ControlChange + 6, midi::AllNotesOffController, 0);
    const std::size_t before = port.Written().size();
    lanes.Close();
    const std::vector<Message> written = port.Written();
    EXPECT_EQ(std::vector<Message>(written.begin() + static_cast<std::ptrdiff_t>(before), written.end()),
              (std::vector<Message>{{NoteOn + 3, 60, 0}, {NoteOn + 5, 64, 0}}));
}

}  // namespace
}  // namespace klavion::test
