#pragma once
// What a user's move does to a horizontal scroll bar, whatever toolkit
// reports it. The steps (the arrows and arrow keys one, a click on the track
// and Page Up or Down a large step, Home and End the ends) change the value
// at once, kept within 0..Maximum. The thumb counts only when let go: while
// it is dragged only the thumb moves, and the value changes once, where it
// is let go; the channels, programs or octaves passed on the way are never
// sent.
#include "core/controls/scroll_bar.h"

namespace klavion::controls {

enum class ScrollMove {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ToMinimum,
    ToMaximum,
    ThumbTrack,    // the thumb dragged to a position
    ThumbRelease,  // the thumb let go at a position
};

// Where the thumb stands after `move`, and whether the bar's value becomes
// that. `thumb` is the thumb's position for the two thumb moves.
struct ScrollOutcome {
    int position;
    bool assigns;
};
ScrollOutcome Outcome(const ScrollBar& bar, ScrollMove move, int thumb = 0);

// Makes the move: assigns the value when the move does (its change handling
// runs nested, and the display shows the new value). Returns where the
// thumb stands, for the front-end to show.
int MoveBar(ScrollBar& bar, ScrollMove move, int thumb = 0);

}  // namespace klavion::controls
