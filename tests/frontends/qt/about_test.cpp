#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "frontends/qt/about/about_dialog.h"
#include "app/version_line.h"
#include "tests/fake_shell.h"

namespace klavion::test {
namespace {

// Runs `open`, which shows a modal dialog and returns once it has closed,
// and `act` on that dialog from inside its event loop. A dialog still open
// after a few seconds is hidden by a watchdog, which ends the loop, and the
// result says so: a dialog that does not close fails the test instead of
// hanging it.
::testing::AssertionResult ClosesInTime(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    constexpr int LimitMs = 5000;
    bool stillOpen = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isModal() && window->isVisible()) {
                stillOpen = true;
                window->hide();
            }
        }
    });
    watchdog.start(LimitMs);
    // Both timers die with this call, whatever `open` did.
    QTimer actor;
    actor.setSingleShot(true);
    QObject::connect(&actor, &QTimer::timeout, [&] { act(QApplication::activeModalWidget()); });
    actor.start(0);
    open();
    if (stillOpen)
        return ::testing::AssertionFailure() << "the dialog was still open after " << LimitMs << " ms";
    return ::testing::AssertionSuccess();
}

// The dialog itself, shown headless: the pointer moves through its window.
class AboutDialogTest : public ::testing::Test {
protected:
    AboutDialogTest()
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void MoveTo(QWidget* element, QPoint offset = {3, 3})
    {
        QTest::mouseMove(dialog.windowHandle(), element->mapTo(&dialog, offset));
    }
    bool Underlined(int link) const { return dialog.link(link)->font().underline(); }

    FakeShell shell;
    about::AboutDialog dialog{shell};
};

TEST_F(AboutDialogTest, ShowsTheVersionLineAndTheIconMovedIntoItsPicture)
{
    EXPECT_EQ(dialog.versionLabel()->text().toStdString(), app::VersionLine(app::ThisProgram()));
    EXPECT_FALSE(dialog.iconLabel()->pixmap().isNull());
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
    QTest::mouseMove(dialog.windowHandle(), QPoint(300, 200));  // background
    EXPECT_FALSE(Underlined(0) || Underlined(2));
}

TEST_F(AboutDialogTest, AClickedLinkOpensAndLosesItsUnderlineAtOnce)
{
    MoveTo(dialog.link(1));
    const QPoint on = dialog.link(1)->mapTo(&dialog, QPoint(3, 3));
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, on);
    EXPECT_EQ(shell.calls.size(), 1u);
    EXPECT_FALSE(Underlined(1));
    EXPECT_TRUE(dialog.isVisible());
    MoveTo(dialog.link(1), {4, 3});
    EXPECT_TRUE(Underlined(1));
}

// The second press of a double click comes as a double click, which is no
// press: only the first click opens.
TEST_F(AboutDialogTest, ADoubleClickOpensTheLinkOnce)
{
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, dialog.link(1)->mapTo(&dialog, QPoint(3, 3)));
    EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(AboutDialogTest, ScreenReadersHearTheLinksAsLinksThatOpen)
{
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(dialog.link(1));
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "korvath@example.org");
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shell.calls, std::vector<std::string>{"Open|mailto:korvath@example.org|||3"});
}

TEST_F(AboutDialogTest, BecomingActiveResetsTheBusyPointer)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Under a dark theme the design's black texts must not land on a dark
// background: the dialog keeps its light face whatever the theme.
TEST(AboutDialogTheme, TextStaysReadableUnderADarkPalette)
{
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
    struct Case { const char* name; Qt::Key key; } cases[] = {{"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShell shell;
        about::AboutDialog dialog(shell);
        const ::testing::AssertionResult closed = ClosesInTime([&] { dialog.exec(); }, [&](QWidget* modal) {
            ASSERT_EQ(modal, &dialog);
            QTest::keyClick(modal, c.key);
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(AboutDialogOpening, EachOpeningBuildsAFreshCentredDialog)
{
    FakeShell shell;
    std::vector<QPoint> positions;
    for (int opening = 0; opening < 2; ++opening) {
        const auto open = [&] { about::OpenAboutDialog(shell, nullptr); };
        const ::testing::AssertionResult closed = ClosesInTime(open, [&](QWidget* modal) {
            auto* dialog = qobject_cast<about::AboutDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->links().Underlined(0) || dialog->links().Underlined(1) ||
                         dialog->links().Underlined(2));
            positions.push_back(dialog->pos());
            QMetaObject::invokeMethod(dialog->link(0), [dialog] {
                QTest::mouseMove(dialog->windowHandle(), dialog->link(0)->mapTo(dialog, QPoint(3, 3)));
                dialog->accept();
            });
        });
        EXPECT_TRUE(closed) << "opening " << opening;
    }
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], positions[1]);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(positions[0].x() + 335 / 2, screen.center().x(), 2);
}

}  // namespace
}  // namespace klavion::test
