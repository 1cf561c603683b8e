#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "tests/frontends/qt/soak/soak.h"

namespace klavion::test {
namespace {

TEST(Soak, RandomInputLeavesNothingSoundingAfterAnyRelease)
{
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const SoakFigures figures = RunSoak(seed, 4000);
        EXPECT_EQ(figures.failure, "") << "replay with: klavion_soak 4000 " << seed;
        EXPECT_GT(figures.checks, 100);
        EXPECT_GT(figures.noteOns, 100);
        EXPECT_EQ(figures.sentAfterClose, 0);
    }
}

// A seed of its own each run: over many runs the suite sees many streams.
// Any of them may hit the exit picture, which ends the run early.
TEST(Soak, AFreshSeedPassesToo)
{
    const std::uint64_t seed = std::random_device{}();
    std::printf("fresh soak seed %llu (replay with: klavion_soak 4000 %llu)\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed));
    const SoakFigures figures = RunSoak(seed, 4000);
    EXPECT_EQ(figures.failure, "") << "replay with: klavion_soak 4000 " << seed;
    EXPECT_EQ(figures.sentAfterClose, 0);
}

}  // namespace
}  // namespace klavion::test
