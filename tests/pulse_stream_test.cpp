#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "midi/message_time.h"
#include "outputs/synth/pulse_stream.h"
#include "outputs/synth/rest_gate.h"
#include "tests/sound_server.h"

namespace klavion::test {
namespace {

using outputs::PulseStream;
using namespace std::chrono_literals;

// Polls `done` for up to `limit`.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    for (auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < limit;) {
        if (done())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Rendering with the synthesizer's rest gate: every period counts as
// silence to the gate, so rendering rests after `tailPeriods` of them unless
// a wake-up came after it looked. `wakes` counts the wake-ups, as the gate
// does.
struct ModelSynth {
    explicit ModelSynth(int tailPeriods) : gate(tailPeriods * PeriodFrames, 0.1f) {}

    bool Render(float* left, float*, int frames)
    {
        if (const auto seen = gate.Enter()) {
            left[0] = 0.05f;  // something sounds, quieter than the gate hears
            lastWakeRendered.store(*seen);
            gate.Rendered(*seen, left[0], frames);
        }
        const bool rests = gate.Resting();
        // Time between deciding to rest and the stream acting on it, where
        // a wake-up can slip in.
        if (rests)
            std::this_thread::sleep_for(200us);
        return rests;
    }

    static constexpr int PeriodFrames = 256;
    outputs::RestGate gate;
    std::atomic<std::uint64_t> wakes{0};
    std::atomic<std::uint64_t> lastWakeRendered{0};
};

class PulseStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Running())
            GTEST_SKIP() << "no PulseAudio server to start (the pulseaudio package)";
        synth = std::make_unique<ModelSynth>(tailPeriods);
        std::string error;
        stream = PulseStream::Open(
            {48000, ModelSynth::PeriodFrames, 2}, [this](float* l, float* r, int n, midi::Stamp) { return synth->Render(l, r, n); },
            [this](bool gone) { (gone ? losses : returns).fetch_add(1); }, &error);
        ASSERT_TRUE(stream) << error;
    }

    void WakeUp()
    {
        synth->wakes.fetch_add(1);
        synth->gate.Wake();
        stream->Wake();
    }

    int tailPeriods = 4;
    SoundServer server;
    std::unique_ptr<ModelSynth> synth;
    std::atomic<int> losses{0}, returns{0};
    std::unique_ptr<PulseStream> stream;
};

TEST_F(PulseStreamTest, RestsWhenRenderingRestsAndWakesForTheNextMessage)
{
    ASSERT_TRUE(Within(5s, [&] { return stream->Resting(); })) << "still playing after rendering rested";
    const std::uint64_t requests = stream->Requests();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(stream->Requests(), requests) << "the server still asks for sound while the stream rests";

    WakeUp();
    EXPECT_FALSE(stream->Resting());
    EXPECT_TRUE(Within(2s, [&] { return synth->lastWakeRendered.load() == synth->wakes.load(); }))
        << "the message after the rest was not rendered";
}

// Rendering rests after every period, so wake-ups keep meeting the rest.
class RestlessStreamTest : public PulseStreamTest {
protected:
    RestlessStreamTest() { tailPeriods = 1; }
};

TEST_F(RestlessStreamTest, AMessageJustAsItGoesToRestIsNotLost)
{
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 0)
            Within(20ms, [&] { return stream->Resting(); });
        else
            std::this_thread::sleep_for(std::chrono::microseconds(50 * (i % 7)));
        WakeUp();
        ASSERT_TRUE(Within(2s, [&] { return synth->lastWakeRendered.load() == synth->wakes.load(); }))
            << "a wake-up was lost: the stream stays corked";
    }
}

// The server killed and started again, while the stream rests and while it
// plays: the stream says it has gone, wakes cost nothing meanwhile, and it
// plays again on the new server.
TEST_F(PulseStreamTest, ComesBackWhenTheServerDoes)
{
    for (const bool resting : {true, false}) {
        SCOPED_TRACE(resting ? "killed while resting" : "killed while playing");
        if (resting)
            ASSERT_TRUE(Within(5s, [&] { return stream->Resting(); }));
        else
            WakeUp();
        const int lost = losses.load();
        server.Kill();
        ASSERT_TRUE(Within(5s, [&] { return stream->Gone(); })) << "the loss went unnoticed";
        EXPECT_EQ(losses.load(), lost + 1);
        for (int i = 0; i < 100; ++i)
            WakeUp();

        server.Start();
        ASSERT_TRUE(server.Running());
        ASSERT_TRUE(Within(10s, [&] { return !stream->Gone(); })) << "the stream did not come back";
        EXPECT_EQ(returns.load(), lost + 1);
        // A test server just started asks for its second period only after
        // about two seconds (its null sink's clock settling).
        WakeUp();
        EXPECT_TRUE(Within(6s, [&] { return synth->lastWakeRendered.load() == synth->wakes.load(); }))
            << "nothing rendered on the new server";
    }
}

}  // namespace
}  // namespace klavion::test
