/*
 * Checks how scroll bar moves become values. Line, page and end moves assign a value at once,
 * clipped to the bar; tracking the thumb only reports where it would stand, and letting it go
 * assigns that place. The change handler and the display run when the value really changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/controls/scroll_moves.h"

namespace klavion::test {
namespace {

using controls::ScrollMove;

TEST(ScrollMoves, StepsChangeTheValueAtOnceWithinTheBar)
{
    // A bar of 0..127 with a large step of 10, as the velocity's.
    struct Case {
        int value;
        ScrollMove move;
        int to;
    } cases[] = {
        {50, ScrollMove::LineRight, 51}, {50, ScrollMove::LineLeft, 49},   {127, ScrollMove::LineRight, 127},
        {0, ScrollMove::LineLeft, 0},    {50, ScrollMove::PageRight, 60},  {50, ScrollMove::PageLeft, 40},
        {120, ScrollMove::PageRight, 127}, {5, ScrollMove::PageLeft, 0},   {50, ScrollMove::ToMinimum, 0},
        {50, ScrollMove::ToMaximum, 127},
    };
    // Steps past an end stop at it: 120 + 10 gives 127 and 5 - 10 gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " moved by " << static_cast<int>(c.move));
        controls::ScrollBar bar(127, 10, c.value);
        // Working out the outcome must leave the bar alone: had it moved 50 to 51 already, the
        // move below would reach 52.
        const controls::ScrollOutcome outcome = controls::Outcome(bar, c.move);
        EXPECT_EQ(outcome.position, c.to);
        EXPECT_TRUE(outcome.assigns);
        EXPECT_EQ(controls::MoveBar(bar, c.move), c.to);
        EXPECT_EQ(bar.Value(), c.to);
    }
}

// The channels passed while the thumb is dragged are never selected: only
// where it is let go counts, once.
TEST(ScrollMoves, TheThumbCountsOnlyWhenLetGo)
{
    controls::ScrollBar bar(15, 4, 13);
    std::vector<int> changes, shown;
    // The handler reads the value back from the bar, so the bar has to hold the new value before
    // it calls the handler.
    bar.SetChangeHandler([&] { changes.push_back(bar.Value()); });
    bar.SetDisplay([&](int value) { shown.push_back(value); });

    // Runs past the low end on purpose: positions -1 to -3 report a thumb at 0.
    for (int position = 12; position >= -3; --position) {
        const int thumb = controls::MoveBar(bar, ScrollMove::ThumbTrack, position);
        EXPECT_EQ(thumb, std::max(position, 0)) << "the thumb follows the pointer within the bar";
    }
    EXPECT_EQ(bar.Value(), 13);
    EXPECT_TRUE(changes.empty() && shown.empty()) << "nothing changes while the thumb moves";

    EXPECT_EQ(controls::MoveBar(bar, ScrollMove::ThumbRelease, 0), 0);
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_EQ(shown, std::vector<int>{0});

    EXPECT_EQ(controls::MoveBar(bar, ScrollMove::ThumbRelease, 0), 0);
    EXPECT_EQ(changes.size(), 1u) << "let go where the value is: no change";
    // A release beyond the bar is clipped like a step, so 99 selects 15 and counts as one change.
    EXPECT_EQ(controls::MoveBar(bar, ScrollMove::ThumbRelease, 99), 15);
    EXPECT_EQ(changes, (std::vector<int>{0, 15}));
}

}  // namespace
}  // namespace klavion::test
