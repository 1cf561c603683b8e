#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/start_hooks.h"
#include "tests/fake_outputs.h"
#include "tests/fake_window.h"

namespace klavion::test {
namespace {

// What the program asked of its start and finish, in order.
struct RecordingStart final : app::StartHooks {
    mutable std::vector<std::string> asked;
    void HoldBackStart(std::chrono::milliseconds longest) const override
    {
        asked.push_back(longest.count() > 0 ? "hold back" : "hold back for no time");
    }
    void ReleaseStart() const override { asked.push_back("release"); }
    int Finish(int status) const override
    {
        asked.push_back("finish " + std::to_string(status));
        return status + 100;
    }
};

// A slow output waits for the window's first frame: the program holds its
// start back as it is made, lets it go once the frame is drawn, and ends
// with what the finish makes of the window's status.
TEST(StartHooks, TheProgramHoldsTheStartUntilTheFirstFrameAndEndsThroughTheFinish)
{
    SeveralOutputs outputs;
    MemoryStore store;
    const RecordingStart start;
    int finished = 0;
    {
        app::Program program(store, outputs, {{"none", "--output"}, {}, {}}, app::NoInputs(), {}, start);
        EXPECT_EQ(start.asked, (std::vector<std::string>{"hold back"}));
        program.FirstFrameDrawn();
        finished = program.Finish(3);
    }
    EXPECT_EQ(start.asked, (std::vector<std::string>{"hold back", "release", "finish 3"}));
    EXPECT_EQ(finished, 103);
}

}  // namespace
}  // namespace klavion::test
