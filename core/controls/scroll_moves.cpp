/*
 * Works out where a scroll move leaves the thumb without changing the bar, then assigns that
 * position only for moves that set the value.
 */
#include "core/controls/scroll_moves.h"

#include <algorithm>

namespace klavion::controls {

ScrollOutcome Outcome(const ScrollBar& bar, ScrollMove move, int thumb)
{
    const int value = bar.Value();
    // With Maximum 15 and LargeStep 4, PageRight from 14 asks for 18 and gives 15. std::clamp
    // needs a Maximum of at least 0.
    const auto step = [&](int to) { return ScrollOutcome{std::clamp(to, 0, bar.Maximum()), true}; };
    switch (move) {
    case ScrollMove::LineLeft:
        return step(value - 1);
    case ScrollMove::LineRight:
        return step(value + 1);
    case ScrollMove::PageLeft:
        return step(value - bar.LargeStep());
    case ScrollMove::PageRight:
        return step(value + bar.LargeStep());
    case ScrollMove::ToMinimum:
        return step(0);
    case ScrollMove::ToMaximum:
        return step(bar.Maximum());
    case ScrollMove::ThumbTrack:
        return {std::clamp(thumb, 0, bar.Maximum()), false};
    case ScrollMove::ThumbRelease:
        // Leaves the switch for the last return, which assigns the clamped thumb.
        break;
    }
    return step(thumb);
}

int MoveBar(ScrollBar& bar, ScrollMove move, int thumb)
{
    const ScrollOutcome outcome = Outcome(bar, move, thumb);
    if (outcome.assigns)
        bar.Assign(outcome.position);
    return outcome.position;
}

}  // namespace klavion::controls
