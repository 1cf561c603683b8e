#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>

#include "ports/synth/pipewire_stream.h"
#include "tests/ports/pipewire_server.h"
#include "tests/ports/sink_checks.h"

namespace klavion::test {
namespace {

using ports::PipeWireStream;
using namespace std::chrono_literals;

constexpr int Rate = 48000;

class PipeWireStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Missing().empty())
            GTEST_SKIP() << "no PipeWire server to start: " << server.Missing()
                         << " is not installed (the pipewire, wireplumber and dbus packages)";
        ASSERT_TRUE(server.Running()) << "the PipeWire server did not start";
    }

    // Opens the stream, asking for a quantum of `periodFrames`, on
    // rendering that rests after `tailPeriods` of them.
    ::testing::AssertionResult Open(int periodFrames, int tailPeriods)
    {
        synth = std::make_unique<ModelSynth>(periodFrames, tailPeriods, Rate);
        std::string error;
        stream = PipeWireStream::Open(
            {Rate, periodFrames, 2},
            [this](float* l, float* r, int n, std::int64_t due) { return synth->Render(l, r, n, due); },
            [this](bool gone) { (gone ? losses : returns).fetch_add(1); }, &error);
        if (!stream)
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }

    void WakeUp() { synth->WakeUp(*stream); }

    // Until no render came for a while.
    bool StopsRendering()
    {
        return Within(5s, [&] {
            const std::uint64_t before = synth->renders.load();
            std::this_thread::sleep_for(200ms);
            return synth->renders.load() == before;
        });
    }

    PipeWireServer server;
    std::unique_ptr<ModelSynth> synth;
    std::atomic<int> losses{0}, returns{0};
    std::unique_ptr<PipeWireStream> stream;
};

// The quantum asked for, in frames: the graph runs at it.
class PipeWireRenderTest : public PipeWireStreamTest, public ::testing::WithParamInterface<int> {};

TEST_P(PipeWireRenderTest, RendersEachCycleWithItsStartOnTheSteadyClock)
{
    const int periodFrames = GetParam();
    ASSERT_TRUE(Open(periodFrames, 1000000));  // never rests
    ASSERT_TRUE(Within(10s, [&] { return synth->renders.load() >= 100; })) << "the stream does not render";
    EXPECT_FALSE(stream->Resting());
    EXPECT_FALSE(stream->Gone());
    stream.reset();
    EXPECT_EQ(synth->lastFrames.load(), periodFrames) << "the graph does not run at the quantum asked for";
    EXPECT_FALSE(synth->dueWentBack.load()) << "a cycle started before the one before it";
    EXPECT_FALSE(synth->dueOffClock.load()) << "a cycle's start is not on the steady clock, before its render";
    // Some cycles may start off the beat as the graph settles.
    EXPECT_GE(synth->evenSteps.load(), synth->steps.load() * 9 / 10)
        << "the time given is not the graph's for the cycle's start";
}

INSTANTIATE_TEST_SUITE_P(Quanta, PipeWireRenderTest, ::testing::Values(128, 256));

TEST_F(PipeWireStreamTest, RestsWhenRenderingRestsAndWakesForTheNextMessage)
{
    ASSERT_TRUE(Open(256, 4));
    // The graph stops running the stream once it is inactive.
    CheckRestsAndWakes(*synth, *stream, [&] { return StopsRendering(); });
    EXPECT_FALSE(synth->dueWentBack.load()) << "a cycle after the rest started before one from before it";
    EXPECT_FALSE(synth->dueOffClock.load());
}

TEST_F(PipeWireStreamTest, AMessageJustAsItGoesToRestIsNotLost)
{
    ASSERT_TRUE(Open(256, 1));  // rendering rests after every period
    CheckNoWakeUpIsLost(*synth, *stream);
}

// The server killed and started again, at once and after a while (when
// tries have failed).
TEST_F(PipeWireStreamTest, ComesBackWhenTheServerDoes)
{
    ASSERT_TRUE(Open(256, 4));
    for (const ServerLoss loss : {ServerLoss{true, 0ms}, ServerLoss{false, 0ms}, ServerLoss{true, 1500ms}})
        ASSERT_NO_FATAL_FAILURE(CheckComesBack(server, *stream, *synth, losses, returns, loss, 5s));
}

// Where no server answers, Open says so, without waiting for one for long.
struct NoServer {
    const char* name;
    bool socketLeft;  // a server's socket is there, that nobody listens on
    bool listening;   // or one that takes connections and never answers
};

void PrintTo(const NoServer& noServer, std::ostream* out)
{
    *out << noServer.name;
}

class PipeWireNoServerTest : public ::testing::TestWithParam<NoServer> {};

TEST_P(PipeWireNoServerTest, OpenFailsWithAReason)
{
    ScratchDir runtime;
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    if (GetParam().socketLeft) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        runtime.File("pipewire-0").copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (GetParam().listening) {
            ASSERT_EQ(listen(listener, 4), 0);
        }
    }
    setenv("PIPEWIRE_RUNTIME_DIR", runtime.Path().c_str(), 1);

    std::atomic<int> renders{0}, changes{0};
    std::string error;
    auto stream = PipeWireStream::Open(
        {Rate, 256, 2},
        [&](float*, float*, int, std::int64_t) {
            renders.fetch_add(1);
            return false;
        },
        [&](bool) { changes.fetch_add(1); }, &error);
    unsetenv("PIPEWIRE_RUNTIME_DIR");
    close(listener);
    EXPECT_EQ(stream, nullptr);
    EXPECT_FALSE(error.empty()) << "no reason given";
    EXPECT_EQ(renders.load(), 0);
    EXPECT_EQ(changes.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sockets, PipeWireNoServerTest,
                         ::testing::Values(NoServer{"NoSocket", false, false}, NoServer{"NobodyListens", true, false},
                                           NoServer{"NobodyAnswers", true, true}),
                         [](const ::testing::TestParamInfo<NoServer>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace klavion::test
