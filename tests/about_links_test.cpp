/*
 * Checks the version line, the numbers a link's outcome turns into, and how the about links open,
 * report failure and show underlines. DesktopShell runs over a fake opener, while AboutLinks runs
 * over a fake shell and fake boxes, so each layer is tested without the other. The fakes record
 * what they were asked as strings, which the tests compare whole.
 */
#include <gtest/gtest.h>

#include "app/about_links.h"
#include "app/version_line.h"
#include "tests/fake_shell.h"

namespace klavion::test {
namespace {

using app::MoveTarget;

TEST(VersionLine, AddsABuildPartOnlyForARevision)
{
    // The revision is padded to three digits, so 7 gives 007 while 1234 stays whole; the minor
    // number is not padded.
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

TEST(DesktopShell, AnswersInTheShellsNumbering)
{
    using Status = app::LinkOutcome::Status;
    // Only an unreachable desktop carries an error object; for the other two, 0 in the last column
    // means none is set.
    struct Case { Status status; std::int32_t result; long error; } cases[] = {
        {Status::Opened, 42, 0},
        {Status::NoHandler, 31, 0},
        {Status::DesktopUnreachable, 0, 53},
    };
    for (const Case& c : cases) {
        // A new opener for each case, so its record holds that case's one call.
        FakeLinkOpener opener;
        opener.outcome = {c.status, "no opener here"};
        app::DesktopShell shell(opener);
        const app::ShellOutcome outcome = shell.ShellExecuteA("Open", "https://example.org/", "", "", 3);
        SCOPED_TRACE(c.result);
        EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/"});
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.error ? outcome.error->number : 0, c.error);
        if (outcome.error) {
            EXPECT_EQ(outcome.error->description, "no opener here");
        }
    }
    FakeLinkOpener opener;
    app::DesktopShell shell(opener);
    EXPECT_EQ(shell.ShellExecuteA("Print", "https://example.org/", "", "", 3).result, 2) << "only Open is known";
    EXPECT_TRUE(opener.opened.empty());
}

class AboutLinksTest : public ::testing::Test {
protected:
    // Declared before `links`, which is built from both: members are initialised in this order.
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

TEST_F(AboutLinksTest, ShellResultsOf32OrLessAreReported)
{
    // 33 is the lowest result taken as success and 32 the highest reported; a null message means
    // no box.
    struct Case { std::int32_t result; const char* message; } cases[] = {
        {33, nullptr},
        {32, "Web Access: Unable to open document (32) [16]"},
        {31, "Web Access: Unable to open document (31) [16]"},
        {0, "Web Access: Unable to open document (0) [16]"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        shell.outcome = {std::nullopt, c.result};
        links.Open(0);
        EXPECT_EQ(boxes.shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.result;
    }
}

TEST_F(AboutLinksTest, AnUnreachableShellShowsOnlyItsError)
{
    // Result 0 alone would bring up the "Unable to open" box; with an error set, the error's text
    // replaces it.
    shell.outcome = {app::ShellError{53, "No opener"}, 0};
    links.Open(0);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Web Access: No opener (53) [16]"});
}

TEST_F(AboutLinksTest, HoverUnderlinesOneLinkAndOnlyTheSurfaceClears)
{
    // Underlines add up: moving to link 2 leaves link 0 underlined, and so does the inert area.
    links.MouseOver(MoveTarget::Link, 0);
    links.MouseOver(MoveTarget::Link, 2);
    EXPECT_TRUE(links.Underlined(0) && links.Underlined(2));
    EXPECT_FALSE(links.Underlined(1));
    links.MouseOver(MoveTarget::Inert, -1);
    EXPECT_TRUE(links.Underlined(0) && links.Underlined(2));
    links.MouseOver(MoveTarget::Surface, -1);
    EXPECT_FALSE(links.Underlined(0) || links.Underlined(1) || links.Underlined(2));
}

TEST_F(AboutLinksTest, AClickTakesEveryUnderlineOffWhateverTheOutcome)
{
    // One result on each side of 32. Link 0 is underlined too, to show that opening link 1 clears
    // more than its own.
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
