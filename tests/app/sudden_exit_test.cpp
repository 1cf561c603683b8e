// An exit() that bypasses the exit sequence, in a child process each: the
// output's close shows on the child's stderr, which the death test reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/sudden_exit.h"

namespace klavion::test {
namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

class ClosingOutput final : public midi::MidiOutput {
public:
    ~ClosingOutput() override { std::fputs("output closed\n", stderr); }
    void Send(std::uint8_t, std::uint8_t, std::uint8_t) override {}
};

midi::MidiOutPort::OutputFactory Closing()
{
    return [] { return std::make_unique<ClosingOutput>(); };
}

TEST(SuddenExit, AnExitWhileTheGuardLivesClosesTheOutput)
{
    EXPECT_EXIT(
        {
            midi::MidiOutPort port(Closing());
            port.OpenMidiOut();
            const app::SuddenExitGuard guard(port);
            std::exit(1);
        },
        ExitedWithCode(1), HasSubstr("output closed"));
}

// The normal end: main() returns, its objects (the guard first, then the
// port) are destroyed, and only then do the exit handlers run.
TEST(SuddenExit, AnExitAfterTheGuardIsGoneLeavesThePortAlone)
{
    EXPECT_EXIT(
        {
            midi::MidiOutPort port(Closing());
            port.OpenMidiOut();
            { const app::SuddenExitGuard guard(port); }
            std::exit(1);
        },
        ExitedWithCode(1), Not(HasSubstr("output closed")));
}

TEST(SuddenExit, AnExitOnAnotherThreadLeavesThePortToItsOwnThread)
{
    EXPECT_EXIT(
        {
            midi::MidiOutPort port(Closing());
            port.OpenMidiOut();
            const app::SuddenExitGuard guard(port);
            std::thread([] { std::exit(1); }).join();
        },
        ExitedWithCode(1), Not(HasSubstr("output closed")));
}

}  // namespace
}  // namespace klavion::test
