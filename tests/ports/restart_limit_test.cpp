#include "ports/restart_limit.h"

#include <gtest/gtest.h>

#include <vector>

namespace klavion::ports {
namespace {

using namespace std::chrono_literals;
using Clock = RestartLimit::Clock;

struct LimitCase {
    const char* name;
    std::vector<Clock::duration> at;  // when each end came, from the first
    std::vector<bool> allowed;        // whether each was started again
};

class RestartLimitTest : public testing::TestWithParam<LimitCase> {};

// Three restarts within ten seconds, then none.
TEST_P(RestartLimitTest, AllowsAFewWithinTheSpan)
{
    const LimitCase& c = GetParam();
    RestartLimit limit(3, 10s);
    const Clock::time_point start{};
    for (std::size_t i = 0; i < c.at.size(); ++i)
        EXPECT_EQ(limit.Allow(start + c.at[i]), c.allowed[i]) << "end " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RestartLimitTest,
    testing::Values(
        LimitCase{"one", {0s}, {true}},
        LimitCase{"four_at_once", {0s, 0s, 0s, 0s}, {true, true, true, false}},
        LimitCase{"four_within_the_span", {0s, 3s, 6s, 9999ms}, {true, true, true, false}},
        // The first has left the span when the fourth comes.
        LimitCase{"the_fourth_just_after_the_span", {0s, 3s, 6s, 10s}, {true, true, true, true}},
        LimitCase{"spread_out", {0s, 11s, 22s, 33s, 44s}, {true, true, true, true, true}},
        // A refused end is not counted: once the span has passed the
        // allowed ones, restarts are allowed again.
        LimitCase{"again_after_a_quiet_span", {0s, 1s, 2s, 3s, 4s, 12s}, {true, true, true, false, false, true}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace klavion::ports
