#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keyboard/drag_gesture.h"

namespace klavion::test {
namespace {

using keyboard::NoKey;

// What a front-end reports, in order: a press, a move or a release of the
// left button over a key (or NoKey), or the pointer taken away.
enum class Event { Press, Move, Release, Cancel };
struct Step {
    Event event;
    int key = NoKey;
};

// What the gesture answers: "over K", "drop", and the front-end's part,
// "take" (the pointer held) and "give" (given back). The drag is on exactly
// between a take and a give.
std::vector<std::string> Said(const std::vector<Step>& steps)
{
    std::vector<std::string> said;
    bool held = false;
    keyboard::DragGesture drag({[&](int key) { said.push_back("over " + std::to_string(key)); },
                                [&] { said.push_back("drop"); }});
    for (const Step& step : steps) {
        bool taken = false, given = false;
        switch (step.event) {
        case Event::Press:
            taken = drag.Press(step.key);
            break;
        case Event::Move:
            drag.Move(step.key);
            break;
        case Event::Release:
            given = drag.Release(step.key);
            break;
        case Event::Cancel:
            given = drag.Cancel();
            break;
        }
        if (taken)
            said.push_back("take");
        if (given)
            said.push_back("give");
        held = (held || taken) && !given;
        EXPECT_EQ(drag.Dragging(), held);
    }
    return said;
}

TEST(DragGesture, DecidesWhatSoundsAndWhenTheDragIsOn)
{
    using enum Event;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> said;
    } cases[] = {
        {"a press on a key sounds it and each key moved onto, and the drop releases",
         {{Press, 36}, {Move, 36}, {Move, 37}, {Move, 38}, {Release, 38}},
         {"over 36", "take", "over 36", "over 37", "over 38", "drop", "give"}},
        {"off the keys nothing sounds, and the drag goes on",
         {{Press, 36}, {Move, NoKey}, {Move, 40}, {Release, 40}},
         {"over 36", "take", "over 40", "drop", "give"}},
        {"a release off the keys ends the drag without a drop",
         {{Press, 36}, {Move, 37}, {Release, NoKey}, {Move, 38}, {Release, 38}},
         {"over 36", "take", "over 37", "give"}},
        {"a press off the keys begins nothing",
         {{Press, NoKey}, {Move, 36}, {Release, 36}},
         {}},
        {"a press during a drag begins no other",
         {{Press, 36}, {Press, 40}, {Move, 41}, {Release, 41}},
         {"over 36", "take", "over 41", "drop", "give"}},
        {"the pointer taken away ends the drag without a drop",
         {{Press, 36}, {Cancel}, {Move, 37}, {Release, 37}, {Cancel}},
         {"over 36", "take", "give"}},
        {"the next press begins a new drag",
         {{Press, 36}, {Release, NoKey}, {Press, 50}, {Release, 50}},
         {"over 36", "take", "give", "over 50", "take", "drop", "give"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Said(c.steps), c.said);
    }
}

}  // namespace
}  // namespace klavion::test
