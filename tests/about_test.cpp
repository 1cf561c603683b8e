/*
 * Checks the About dialog from its plain logic up to the real window. The first tests need no
 * window: fakes stand in for the shell, the message boxes and the link opener, keep what they were
 * asked as strings, and the shell and opener answer with an outcome the test sets beforehand. The
 * later tests build a real AboutDialog over the same fake shell, send it pointer, key and
 * accessibility events, and read back label fonts, recorded calls and whether it is still visible.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "about/about_dialog.h"
#include "app/about_links.h"
#include "app/shell.h"
#include "app/version_line.h"

namespace klavion::test {
namespace {

using app::MoveTarget;

// The build number is padded to at least three digits, so 7 gives "007" while 1234 stays whole.
// The minor number is printed as it is: 10 gives "1.10", which must not shrink to "1.1".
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
    // Pins the program's own version with no revision set; a new version number has to be changed
    // here and in the dialog's test below.
    EXPECT_EQ(app::VersionLine(app::ThisProgram()), "Klavion Synthesizer 1.0");
}

class FakeShell final : public app::Shell {
public:
    app::ShellOutcome ShellExecuteA(const std::string& operation, const std::string& file,
                                         const std::string& parameters, const std::string& directory,
                                         int showCommand) override
    {
        // Empty arguments still leave their bars, so a call without parameters or directory reads
        // "Open|file|||3".
        calls.push_back(operation + "|" + file + "|" + parameters + "|" + directory + "|" + std::to_string(showCommand));
        return outcome;
    }
    // The default counts as success: no error, and a result above 32, so a test that sets nothing
    // sees no message box.
    app::ShellOutcome outcome{std::nullopt, 42};
    std::vector<std::string> calls;
};

// Keeps each box as "title: text [style]", so one string comparison checks all three arguments.
class FakeBoxes final : public app::MessageBoxes {
public:
    void MsgBox(const std::string& text, int style, const std::string& title) override
    {
        shown.push_back(title + ": " + text + " [" + std::to_string(style) + "]");
    }
    std::vector<std::string> shown;
};

class FakeLinkOpener final : public app::LinkOpener {
public:
    app::LinkOutcome Open(const std::string& link) override
    {
        opened.push_back(link);
        return outcome;
    }
    app::LinkOutcome outcome{app::LinkOutcome::Status::Opened, {}};
    std::vector<std::string> opened;
};

// Each opener status becomes either a result number or an error. Opened gives 42 and NoHandler
// gives 31, which falls on the failing side of the limit of 32; DesktopUnreachable gives error 53
// beside a result of 0, and the opener's own text becomes the error's description.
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
        // No error reads as 0, so a row with 0 in its last column also demands that the error is
        // absent.
        EXPECT_EQ(outcome.error ? outcome.error->number : 0, c.error);
        if (outcome.error) {
            EXPECT_EQ(outcome.error->description, "no opener here");
        }
    }
    // An operation other than "Open" is answered with 2, and the opener must not hear of it.
    FakeLinkOpener opener;
    app::DesktopShell shell(opener);
    EXPECT_EQ(shell.ShellExecuteA("Print", "https://example.org/", "", "", 3).result, 2) << "only Open is known";
    EXPECT_TRUE(opener.opened.empty());
}

class AboutLinksTest : public ::testing::Test {
protected:
    // The shell and the boxes are declared before the links, which are built from them; members
    // are constructed in this order and destroyed in reverse.
    FakeShell shell;
    FakeBoxes boxes;
    app::AboutLinks links{shell, boxes};
};

// Link 1 is the mail address and link 2 the web page. The trailing 3 is the show command for a
// maximised window.
TEST_F(AboutLinksTest, OpenHandsTheTargetToTheShellMaximised)
{
    links.Open(1);
    links.Open(2);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"Open|mailto:korvath@example.org|||3",
                                                      "Open|https://www.example.org/|||3"}));
    EXPECT_TRUE(boxes.shown.empty());
}

// Tries both sides of the limit: 33 is silent, 32 is already a failure. The number in round
// brackets is the shell's result, the one in square brackets the box's style.
TEST_F(AboutLinksTest, ShellResultsOf32OrLessAreReported)
{
    struct Case { std::int32_t result; const char* message; } cases[] = {
        {33, nullptr},
        {32, "Web Access: Unable to open document (32) [16]"},
        {31, "Web Access: Unable to open document (31) [16]"},
        {0, "Web Access: Unable to open document (0) [16]"},
    };
    for (const Case& c : cases) {
        // The boxes are shared by all rows; without this, a message from one row would still be
        // there when the next is compared.
        boxes.shown.clear();
        shell.outcome = {std::nullopt, c.result};
        links.Open(0);
        EXPECT_EQ(boxes.shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.result;
    }
}

TEST_F(AboutLinksTest, AnUnreachableShellShowsOnlyItsError)
{
    // The result of 0 beside the error would be reported as "Unable to open document (0)" on its
    // own. Comparing the whole list shows that the error takes its place and does not add a second
    // box.
    shell.outcome = {app::ShellError{53, "No opener"}, 0};
    links.Open(0);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Web Access: No opener (53) [16]"});
}

// Underlines add up: moving from link 0 to link 2 leaves both underlined. An inert element changes
// nothing, and the bare surface takes them all off.
TEST_F(AboutLinksTest, HoverUnderlinesOneLinkAndOnlyTheSurfaceClears)
{
    links.MouseOver(MoveTarget::Link, 0);
    links.MouseOver(MoveTarget::Link, 2);
    EXPECT_TRUE(links.Underlined(0) && links.Underlined(2));
    EXPECT_FALSE(links.Underlined(1));
    links.MouseOver(MoveTarget::Inert, -1);
    EXPECT_TRUE(links.Underlined(0) && links.Underlined(2));
    links.MouseOver(MoveTarget::Surface, -1);
    EXPECT_FALSE(links.Underlined(0) || links.Underlined(1) || links.Underlined(2));
}

// Runs once with a result that succeeds and once with one that fails. Link 0 is hovered too, so
// clearing only the opened link would not pass.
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

// The dialog itself, shown headless: the pointer moves through its window.
class AboutDialogTest : public ::testing::Test {
protected:
    // The native window behind windowHandle() exists only once the dialog is shown, and the
    // pointer events below are sent to it.
    AboutDialogTest()
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Events go to the top-level window in its own coordinates, so Qt itself finds the widget
    // under the point, as it does for a real pointer.
    void MoveTo(QWidget* element, QPoint offset = {3, 3})
    {
        QTest::mouseMove(dialog.windowHandle(), element->mapTo(&dialog, offset));
    }
    // Reads the label's font, which is what the user sees, and not the state kept by the link
    // logic.
    bool Underlined(int link) const { return dialog.link(link)->font().underline(); }

    FakeShell shell;
    about::AboutDialog dialog{shell};
};

TEST_F(AboutDialogTest, ShowsTheVersionLineAndTheIconMovedIntoItsPicture)
{
    EXPECT_EQ(dialog.versionLabel()->text(), "Klavion Synthesizer 1.0");
    EXPECT_FALSE(dialog.iconLabel()->pixmap().isNull());
    // A widget without an icon of its own answers with the application's, so either no icon or
    // that very one means the dialog has none set.
    EXPECT_TRUE(dialog.windowIcon().isNull() || dialog.windowIcon().cacheKey() == qApp->windowIcon().cacheKey());
    EXPECT_EQ(dialog.size(), QSize(335, 343));
    EXPECT_EQ(dialog.link(1)->text(), "korvath@example.org");
}

TEST_F(AboutDialogTest, LinksUnderlineUnderThePointerAndClearOverTheSurface)
{
    MoveTo(dialog.link(2));
    EXPECT_TRUE(Underlined(2));
    MoveTo(dialog.link(0));
    EXPECT_TRUE(Underlined(0));
    EXPECT_TRUE(Underlined(2)) << "one link never clears another";
    MoveTo(dialog.versionLabel());
    MoveTo(dialog.okButton());
    EXPECT_TRUE(Underlined(0) && Underlined(2)) << "the version line and the button leave links alone";
    // This point must stay clear of labels and buttons; if the layout changes, it may have to
    // move.
    QTest::mouseMove(dialog.windowHandle(), QPoint(300, 200));  // background
    EXPECT_FALSE(Underlined(0) || Underlined(2));
}

TEST_F(AboutDialogTest, AClickedLinkOpensAndLosesItsUnderlineAtOnce)
{
    MoveTo(dialog.link(1));
    // The click lands where the pointer already rests, so the underline goes without the pointer
    // leaving the link.
    const QPoint on = dialog.link(1)->mapTo(&dialog, QPoint(3, 3));
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, on);
    EXPECT_EQ(shell.calls.size(), 1u);
    EXPECT_FALSE(Underlined(1));
    EXPECT_TRUE(dialog.isVisible());
    // One pixel further along, so that this is a real movement; it underlines the link again.
    MoveTo(dialog.link(1), {4, 3});
    EXPECT_TRUE(Underlined(1));
}

TEST_F(AboutDialogTest, ScreenReadersHearTheLinksAsLinksThatOpen)
{
    // Qt owns this interface, so the test does not delete it. Its press action must lead to the
    // same shell call as a click on the link.
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(dialog.link(1));
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "korvath@example.org");
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shell.calls, std::vector<std::string>{"Open|mailto:korvath@example.org|||3"});
}

TEST_F(AboutDialogTest, BecomingActiveResetsTheBusyPointer)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Activation is taken away first, so that giving it back is a real change the dialog is told
    // of. One override cursor was set, so none may be left afterwards.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Under a dark theme the design's black texts must not land on a dark
// background: the dialog keeps its light face whatever the theme.
TEST(AboutDialogTheme, TextStaysReadableUnderADarkPalette)
{
    // The palette belongs to the whole application and is put back below, or later tests would run
    // with the dark one.
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    FakeShell shell;
    about::AboutDialog dialog(shell);
    QApplication::setPalette(original);

    const QImage shot = dialog.grab().toImage();
    for (QLabel* label : {dialog.versionLabel(), dialog.link(0)}) {
        // The label's background and its darkest pixel differ plainly.
        const QRect r = label->geometry();
        // Starts at white and keeps the darkest grey found, which is the text's. The background is
        // sampled just right of the label. Black on white differs by 255; a background of grey 30
        // could differ by 30 at most and would fail.
        int darkest = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        const int background = qGray(shot.pixel(r.right() + 2, r.top()));
        EXPECT_GT(background - darkest, 120) << label->text().toStdString();
    }
}

TEST(AboutDialogKeys, EnterAndEscCloseItLikeOk)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        FakeShell shell;
        about::AboutDialog dialog(shell);
        // exec() blocks in its own event loop, so the key press is queued beforehand and delivered
        // once that loop runs. The test goes on only when the key has closed the dialog.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, key); });
        dialog.exec();
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
}

// Each opening blocks until its dialog closes, so a queued step finds it as the active modal
// widget. The step leaves the pointer on link 0 before accepting; the second opening must still
// begin with no underlines and at the same place.
TEST(AboutDialogOpening, EachOpeningBuildsAFreshCentredDialog)
{
    FakeShell shell;
    std::vector<QPoint> positions;
    for (int opening = 0; opening < 2; ++opening) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<about::AboutDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->links().Underlined(0) || dialog->links().Underlined(1) ||
                         dialog->links().Underlined(2));
            positions.push_back(dialog->pos());
            QMetaObject::invokeMethod(dialog->link(0), [dialog] {
                QTest::mouseMove(dialog->windowHandle(), dialog->link(0)->mapTo(dialog, QPoint(3, 3)));
                dialog->accept();
            });
        });
        about::OpenAboutDialog(shell, nullptr);
    }
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], positions[1]);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen 800 wide the centre is 399; a centred dialog starts at 232, and 232 + 167 is
    // 399. The tolerance leaves room for rounding.
    EXPECT_NEAR(positions[0].x() + 335 / 2, screen.center().x(), 2);
}

}  // namespace
}  // namespace klavion::test
