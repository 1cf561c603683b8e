/*
 * Runs the soak with three fixed seeds, so that a failure can be replayed from the seed in its
 * message.
 */
#include <gtest/gtest.h>

#include "tests/soak/soak.h"

namespace klavion::test {
namespace {

TEST(Soak, RandomInputLeavesNothingSoundingAfterAnyRelease)
{
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const SoakFigures figures = RunSoak(seed, 4000);
        EXPECT_EQ(figures.failure, "") << "replay with: klavion_soak 4000 " << seed;
        // These floors fail a run that passed only because it hardly played or checked anything.
        EXPECT_GT(figures.checks, 100);
        EXPECT_GT(figures.noteOns, 100);
        EXPECT_EQ(figures.sentAfterClose, 0);
    }
}

}  // namespace
}  // namespace klavion::test
