/*
 * Checks the About box's logic with no window at all: the version line, the shell over a link
 * opener, and the links' underlines, clicks and messages. Pointer positions are given as a
 * PointerSpot, a target with a link number, which the tests either write by hand or get from
 * SpotUnder. Presses and releases go in as separate calls, so the click tests depend on their
 * order and on what the links remember in between. Results are read from the fakes' recorded calls
 * and boxes and from Underlined().
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/about_links.h"
#include "app/version_line.h"
#include "tests/fake_shell.h"

namespace klavion::test {
namespace {

using app::MoveTarget;
using app::PointerSpot;

// The build part appears only when the revision is not 0, filled with zeros to three digits: 7
// becomes "(Build 007)", while 1234 needs none.
TEST(VersionLine, AddsABuildPartOnlyForARevision)
{
    struct Case { int minor, revision; const char* line; } cases[] = {
        {0, 0, "Klavion Synthesizer 1.0"},
        {0, 7, "Klavion Synthesizer 1.0 (Build 007)"},
        {0, 1234, "Klavion Synthesizer 1.0 (Build 1234)"},
        {5, 0, "Klavion Synthesizer 1.5"},
        {10, 0, "Klavion Synthesizer 1.10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::VersionLine({"Klavion Synthesizer", 1, c.minor, c.revision}), c.line);
    EXPECT_EQ(app::VersionLine(app::ThisProgram()), "Klavion Synthesizer 1.0");
}

// The opener's status is turned into the shell's numbers: 42 for opened, 31 when nothing handles
// the link. An unreachable desktop is an error, number 53, and carries the opener's text.
TEST(DesktopShell, AnswersInTheShellsNumbering)
{
    using Status = app::LinkOutcome::Status;
    struct Case { Status status; std::int32_t result; long error; } cases[] = {
        {Status::Opened, 42, 0},
        {Status::NoHandler, 31, 0},
        {Status::DesktopUnreachable, 0, 53},
    };
    for (const Case& c : cases) {
        FakeLinkOpener opener;
        opener.outcome = {c.status, "no opener here"};
        app::DesktopShell shell(opener);
        const app::ShellOutcome outcome = shell.ShellExecuteA("Open", "https://example.org/", "", "", 3);
        SCOPED_TRACE(c.result);
        EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/"});
        EXPECT_EQ(outcome.result, c.result);
        // A missing error compares as 0, so the first two rows also check that none is given.
        EXPECT_EQ(outcome.error ? outcome.error->number : 0, c.error);
        if (outcome.error) {
            EXPECT_EQ(outcome.error->description, "no opener here");
        }
    }
    // A new opener with an empty record, so that the last check can show "Print" was refused
    // before reaching it.
    FakeLinkOpener opener;
    app::DesktopShell shell(opener);
    EXPECT_EQ(shell.ShellExecuteA("Print", "https://example.org/", "", "", 3).result, 2) << "only Open is known";
    EXPECT_TRUE(opener.opened.empty());
}

class AboutLinksTest : public ::testing::Test {
protected:
    // Both fakes must come before the links that are built from them.
    FakeShell shell;
    FakeBoxes boxes;
    app::AboutLinks links{shell, boxes};
};

TEST_F(AboutLinksTest, OpenHandsTheTargetToTheShellMaximised)
{
    links.Open(1);
    links.Open(2);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"Open|mailto:korvath@example.org|||3",
                                                      "Open|https://www.example.org/|||3"}));
    EXPECT_TRUE(boxes.shown.empty());
}

// A result of 32 is the highest that still counts as a failure; 33 is the lowest that stays
// silent.
TEST_F(AboutLinksTest, ShellResultsOf32OrLessAreReported)
{
    struct Case { std::int32_t result; const char* message; } cases[] = {
        {33, nullptr},
        {32, "Web Access: Unable to open document (32) [16]"},
        {31, "Web Access: Unable to open document (31) [16]"},
        {0, "Web Access: Unable to open document (0) [16]"},
    };
    for (const Case& c : cases) {
        // Drops the box of the row before, since each row compares the whole list.
        boxes.shown.clear();
        shell.outcome = {std::nullopt, c.result};
        links.Open(0);
        EXPECT_EQ(boxes.shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.result;
    }
}

TEST_F(AboutLinksTest, AnUnreachableShellShowsOnlyItsError)
{
    // With an error present the result of 0 is not reported as well: exactly one box, made from
    // the error's text and number.
    shell.outcome = {app::ShellError{53, "No opener"}, 0};
    links.Open(0);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Web Access: No opener (53) [16]"});
}

// A link gains its underline without another losing one, so 0 and 2 are both underlined after two
// moves. Only the move to the surface clears them; the inert spot between shows that leaving a
// link is not enough.
TEST_F(AboutLinksTest, HoverUnderlinesOneLinkAndOnlyTheSurfaceClears)
{
    links.MouseOver({MoveTarget::Link, 0});
    links.MouseOver({MoveTarget::Link, 2});
    EXPECT_TRUE(links.Underlined(0) && links.Underlined(2));
    EXPECT_FALSE(links.Underlined(1));
    links.MouseOver({MoveTarget::Inert, -1});
    EXPECT_TRUE(links.Underlined(0) && links.Underlined(2));
    links.MouseOver({MoveTarget::Surface, -1});
    EXPECT_FALSE(links.Underlined(0) || links.Underlined(1) || links.Underlined(2));
}

// A click opens a link only when the left button goes down and comes up on
// that same link; the shell hears of each opening.
TEST_F(AboutLinksTest, ALinkOpensWhenPressedAndLetGoOnIt)
{
    const PointerSpot link0{MoveTarget::Link, 0}, link2{MoveTarget::Link, 2};
    const PointerSpot surface{}, version{MoveTarget::Inert, -1};
    enum Button { Left, Right };
    // One step of a click: the button going down or up at a spot. The button defaults to the left
    // one, so rows name it only when it is the right.
    struct Press {
        bool down;
        PointerSpot spot;
        Button button = Left;
    };
    // A press is remembered until the next button event. The first release uses it up, so a second
    // release opens nothing more. The right button, down or up, cancels it: left down on link 0,
    // right up, left up on link 0 gives 0 openings.
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::size_t opened;
    } cases[] = {
        {"down and up on one link", {{true, link2}, {false, link2}}, 1},
        {"each click again", {{true, link2}, {false, link2}, {true, link2}, {false, link2}}, 2},
        {"up on another link", {{true, link0}, {false, link2}}, 0},
        {"up off the links", {{true, link0}, {false, surface}}, 0},
        {"up on the version line", {{true, link0}, {false, version}}, 0},
        {"down off the links, up on one", {{true, surface}, {false, link0}}, 0},
        {"up without a down", {{false, link0}}, 0},
        {"a second up", {{true, link0}, {false, link0}, {false, link0}}, 1},
        {"the right button", {{true, link0, Right}, {false, link0, Right}}, 0},
        {"the right button down during a click",
         {{true, link0}, {true, link0, Right}, {false, link0, Right}, {false, link0}}, 0},
        {"the right button up during a click", {{true, link0}, {false, link0, Right}, {false, link0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own shell and links, so neither a remembered press nor a call count
        // carries over. The boxes can be shared because no row looks at them.
        FakeShell clickShell;
        app::AboutLinks clicked{clickShell, boxes};
        for (const Press& press : c.presses) {
            if (press.down)
                clicked.ButtonDown(press.spot, press.button == Left);
            else
                clicked.ButtonUp(press.spot, press.button == Left);
        }
        EXPECT_EQ(clickShell.calls.size(), c.opened);
    }
}

// What the pointer meets, as a front-end that measures its elements would
// ask: `on` lists what holds the point.
TEST(AboutPointer, TheFrontElementUnderThePointerWins)
{
    using Kind = app::AboutElement::Kind;
    // The kind is checked first because the index into Texts is used only for text elements.
    const auto isText = [](const app::AboutElement& element, app::about::Role role) {
        return element.kind == Kind::Text && app::about::Texts[element.text].role == role;
    };
    // Elements later in the list lie in front, so when several hold the point the last one
    // decides. With all links hit that is link 2; with every text hit it is a plain text, which
    // counts as surface even though links lie under it. The link number is -1 for anything but a
    // link.
    struct Case {
        const char* name;
        std::function<bool(const app::AboutElement&)> on;
        MoveTarget target;
        int link;
    } cases[] = {
        {"nothing: the surface", [](const auto&) { return false; }, MoveTarget::Surface, -1},
        {"everything: the OK button, made last", [](const auto&) { return true; }, MoveTarget::Inert, -1},
        {"every text: the last, a plain one", [](const auto& e) { return e.kind == Kind::Text; },
         MoveTarget::Surface, -1},
        {"every link: the front one, later in the list",
         [&](const auto& e) { return isText(e, app::about::Role::Link); }, MoveTarget::Link, 2},
        {"the version line", [&](const auto& e) { return isText(e, app::about::Role::Version); }, MoveTarget::Inert,
         -1},
        {"the page picture", [](const auto& e) { return e.kind == Kind::Page; }, MoveTarget::Inert, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SpotUnder gets no coordinates, only the question whether an element holds the point, so
        // it can be tested without laying anything out.
        const PointerSpot spot = app::SpotUnder(c.on);
        EXPECT_EQ(spot.target, c.target);
        EXPECT_EQ(spot.link, c.link);
    }
}

// Two links are underlined and one is opened, first with a successful result, then with a failing
// 2. Both times all underlines must go, including that of link 0, which was not opened.
TEST_F(AboutLinksTest, AClickTakesEveryUnderlineOffWhateverTheOutcome)
{
    for (std::int32_t result : {42, 2}) {
        shell.outcome = {std::nullopt, result};
        links.Hover(0);
        links.Hover(1);
        links.Open(1);
        EXPECT_FALSE(links.Underlined(0) || links.Underlined(1) || links.Underlined(2)) << result;
    }
}

}  // namespace
}  // namespace klavion::test
