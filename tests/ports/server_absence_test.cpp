#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "ports/synth/server_absence.h"

namespace klavion::test {
namespace {

using ports::ServerAbsence;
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
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

// As the README tells it: the first try a quarter of a second after the
// loss, each pause after it twice as long, never more than four seconds;
// after the server's return a new loss starts the schedule over.
constexpr std::chrono::milliseconds Schedule[] = {250ms, 500ms, 1000ms, 2000ms, 4000ms, 4000ms, 4000ms, 4000ms};

TEST(ServerAbsenceTest, TriesSoonThenLessOftenAndSoonAgainAfterAReturn)
{
    ServerAbsence absence([](bool) {});
    // The whole schedule, then again after the return, cut short by another
    // return, and again whole.
    for (const int triesBeforeReturn : {8, 3, 8}) {
        SCOPED_TRACE(triesBeforeReturn);
        absence.Lost();
        for (int i = 0; i < triesBeforeReturn; ++i)
            EXPECT_EQ(absence.NextPause(), Schedule[i]) << "try " << i;
        absence.Back();
    }
}

}  // namespace
}  // namespace klavion::test
