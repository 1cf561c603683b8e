/*
 * Checks how ServerAbsence reports a lost server and spaces the attempts to reach it again. Lost
 * and Back are called by hand and the pauses are only read, so the tests need neither a server nor
 * any waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "outputs/synth/server_absence.h"

namespace klavion::test {
namespace {

using outputs::ServerAbsence;
using namespace std::chrono_literals;

TEST(ServerAbsenceTest, TellsEachLossAndReturnOnce)
{
    std::vector<bool> told;
    ServerAbsence absence([&](bool gone) { told.push_back(gone); });
    EXPECT_FALSE(absence.Gone());
    absence.Back();  // the first stream plays: nothing to tell
    EXPECT_TRUE(told.empty());

    absence.Lost();
    absence.Lost();  // the core and the stream both say so
    EXPECT_TRUE(absence.Gone());
    EXPECT_TRUE(absence.Away());
    absence.Back();
    absence.Back();
    EXPECT_FALSE(absence.Gone());
    absence.Lost();
    // Six calls give three reports, since repeats and the first Back change nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

TEST(ServerAbsenceTest, TriesSoonThenLessOftenAndSoonAgainAfterAReturn)
{
    ServerAbsence absence([](bool) {});
    absence.Lost();
    std::vector<std::chrono::milliseconds> pauses;
    // Each call moves the pause on: it doubles from 250 ms and stays at 4 s from the fifth call.
    for (int i = 0; i < 7; ++i)
        pauses.push_back(absence.NextPause());
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{250ms, 500ms, 1s, 2s, 4s, 4s, 4s}));

    absence.Back();
    absence.Lost();
    EXPECT_EQ(absence.NextPause(), 250ms);
}

}  // namespace
}  // namespace klavion::test
