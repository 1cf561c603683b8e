#pragma once
// What the tests of the synthesizer's sinks share: a model of the
// synthesizer's rendering, with its rest gate, that keeps what the sink
// asked of it, and the checks every sink that rests must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "ports/synth/rest_gate.h"

namespace klavion::test {

inline std::int64_t SteadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Polls `done` for up to `limit`.
inline bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    for (auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < limit;) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Rendering with the synthesizer's rest gate: every period counts as
// silence to the gate, so rendering rests after `tailPeriods` of them unless
// a wake-up came after it looked. It keeps what the sink asked of it: the
// frames, and when each cycle started: not before the last one (a device
// running late may ask twice in one cycle), and before its render.
struct ModelSynth {
    ModelSynth(int periodFrames, int tailPeriods, int sampleRate)
        : gate(tailPeriods * periodFrames, 0.1f), rate(sampleRate)
    {
    }

    // The sink's real-time thread.
    bool Render(float* left, float*, int frames, std::int64_t due)
    {
        const std::int64_t now = SteadyNanos();
        if (due < lastDue)
            dueWentBack.store(true);
        if (due > now || now - due > 1000000000)
            dueOffClock.store(true);
        if (lastDue != 0) {
            // On a steady device cycles start a whole number of cycles apart
            // (none or several when a render ran late), to the microsecond;
            // the times the renders happen to run at are never that even.
            const std::int64_t cycle = std::int64_t{lastFrames.load()} * 1000000000 / rate;
            const std::int64_t offBeat = (due - lastDue) % cycle;
            steps.fetch_add(1);
            if (std::min(offBeat, cycle - offBeat) <= 2000)
                evenSteps.fetch_add(1);
        }
        lastDue = due;
        lastFrames.store(frames);
        renders.fetch_add(1);
        if (const auto seen = gate.Enter()) {
            left[0] = 0.05f;  // something sounds, quieter than the gate hears
            lastWakeRendered.store(*seen);
            gate.Rendered(*seen, left[0], frames);
        }
        const bool rests = gate.Resting();
        // Time between deciding to rest and the sink acting on it, where a
        // wake-up can slip in.
        if (rests)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return rests;
    }

    // A message applied: the gate wakes, then the sink.
    template <typename Sink>
    void WakeUp(Sink& sink)
    {
        wakes.fetch_add(1);
        gate.Wake();
        sink.Wake();
    }

    // Until the sink has rendered the last wake-up.
    bool RenderedTheLastWake(std::chrono::milliseconds limit) const
    {
        return Within(limit, [&] { return lastWakeRendered.load() == wakes.load(); });
    }

    ports::RestGate gate;
    const int rate;
    std::atomic<std::uint64_t> wakes{0};
    std::atomic<std::uint64_t> lastWakeRendered{0};
    std::atomic<std::uint64_t> renders{0};
    std::atomic<int> lastFrames{0};
    std::atomic<bool> dueWentBack{false}, dueOffClock{false};
    std::atomic<int> steps{0}, evenSteps{0};
    std::int64_t lastDue = 0;  // the real-time thread's
};

// With rendering that rests after every period, wake-ups keep meeting the
// rest, just before the sink pauses, as it does and just after: none may be
// lost.
template <typename Sink>
void CheckNoWakeUpIsLost(ModelSynth& synth, Sink& sink)
{
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 0)
            Within(std::chrono::milliseconds(20), [&] { return sink.Resting(); });
        else
            std::this_thread::sleep_for(std::chrono::microseconds(50 * (i % 7)));
        synth.WakeUp(sink);
        ASSERT_TRUE(synth.RenderedTheLastWake(std::chrono::seconds(2)))
            << "a wake-up was lost: the sink stays paused";
    }
}

// The sink rests once rendering rests, and the server then stops asking it
// for sound (`quietWhileResting`: the sink's own way of telling); a message
// wakes it and is rendered. Three rounds, so a rest after a wake is proved
// as well as the first.
template <typename Sink>
void CheckRestsAndWakes(ModelSynth& synth, Sink& sink, const std::function<bool()>& quietWhileResting)
{
    using namespace std::chrono_literals;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(Within(5s, [&] { return sink.Resting(); })) << "still playing after rendering rested";
        EXPECT_TRUE(quietWhileResting()) << "the server still asks for sound while the sink rests";

        const std::uint64_t renders = synth.renders.load();
        synth.WakeUp(sink);
        EXPECT_FALSE(sink.Resting());
        EXPECT_TRUE(synth.RenderedTheLastWake(2s)) << "the message after the rest was not rendered";
        EXPECT_GT(synth.renders.load(), renders);
    }
}

// The server killed as a crash would, and started again after `away`,
// while the sink rests or while it plays.
struct ServerLoss {
    bool resting;
    std::chrono::milliseconds away;
};

// The sink says once that the server has gone (`losses` counts what it
// said), wake-ups cost nothing meanwhile, it says once that the server is
// back (`returns`), and renders again within `firstRender`.
template <typename Server, typename Sink>
void CheckComesBack(Server& server, Sink& sink, ModelSynth& synth, const std::atomic<int>& losses,
                    const std::atomic<int>& returns, ServerLoss loss, std::chrono::milliseconds firstRender)
{
    SCOPED_TRACE(std::string(loss.resting ? "killed while resting" : "killed while playing") + ", away for " +
                 std::to_string(loss.away.count()) + " ms");
    if (loss.resting)
        ASSERT_TRUE(Within(std::chrono::seconds(5), [&] { return sink.Resting(); }));
    else
        synth.WakeUp(sink);
    const int lost = losses.load();
    server.Kill();
    ASSERT_TRUE(Within(std::chrono::seconds(5), [&] { return sink.Gone(); })) << "the loss went unnoticed";
    EXPECT_EQ(losses.load(), lost + 1);
    for (int i = 0; i < 100; ++i)
        synth.WakeUp(sink);
    std::this_thread::sleep_for(loss.away);

    server.Start();
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Within(std::chrono::seconds(10), [&] { return !sink.Gone(); })) << "the sink did not come back";
    EXPECT_EQ(returns.load(), lost + 1);
    EXPECT_EQ(losses.load(), lost + 1) << "one loss told more than once";
    synth.WakeUp(sink);
    EXPECT_TRUE(synth.RenderedTheLastWake(firstRender)) << "nothing rendered on the new server";
}

}  // namespace klavion::test
