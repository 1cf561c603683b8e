#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/midi/message_time.h"
#include "ports/synth/pulse_stream.h"
#include "tests/ports/sink_checks.h"
#include "tests/ports/sound_server.h"

namespace klavion::test {
namespace {

using ports::PulseStream;
using namespace std::chrono_literals;

constexpr int PeriodFrames = 256;

class PulseStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Running())
            GTEST_SKIP() << "no PulseAudio server to start (the pulseaudio package)";
        synth = std::make_unique<ModelSynth>(PeriodFrames, tailPeriods, 48000);
        std::string error;
        stream = PulseStream::Open(
            {48000, PeriodFrames, 2},
            [this](float* l, float* r, int n, midi::Stamp due) { return synth->Render(l, r, n, due); },
            [this](bool gone) { (gone ? losses : returns).fetch_add(1); }, &error);
        ASSERT_TRUE(stream) << error;
    }

    void WakeUp() { synth->WakeUp(*stream); }

    int tailPeriods = 4;
    SoundServer server;
    std::unique_ptr<ModelSynth> synth;
    std::atomic<int> losses{0}, returns{0};
    std::unique_ptr<PulseStream> stream;
};

TEST_F(PulseStreamTest, RestsWhenRenderingRestsAndWakesForTheNextMessage)
{
    // Corked at once: no request from the server for a while.
    CheckRestsAndWakes(*synth, *stream, [&] {
        const std::uint64_t requests = stream->Requests();
        std::this_thread::sleep_for(300ms);
        return stream->Requests() == requests;
    });
}

// Rendering rests after every period.
class RestlessStreamTest : public PulseStreamTest {
protected:
    RestlessStreamTest() { tailPeriods = 1; }
};

TEST_F(RestlessStreamTest, AMessageJustAsItGoesToRestIsNotLost)
{
    CheckNoWakeUpIsLost(*synth, *stream);
}

// The server killed and started again.
TEST_F(PulseStreamTest, ComesBackWhenTheServerDoes)
{
    // A test server just started asks for its second period only after
    // about two seconds (its null sink's clock settling).
    for (const bool resting : {true, false})
        ASSERT_NO_FATAL_FAILURE(CheckComesBack(server, *stream, *synth, losses, returns, {resting, 0ms}, 6s));
}

}  // namespace
}  // namespace klavion::test
