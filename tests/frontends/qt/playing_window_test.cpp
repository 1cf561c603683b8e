// Playing through the real window: events go in through its QWindow, so
// Qt's implicit mouse grab and key delivery to the focused bar apply.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include "core/keyboard/key_layout.h"
#include "frontends/qt/mainwindow/key_preview.h"
#include "frontends/qt/widgets/twips.h"
#include "tests/frontends/qt/window_fixture.h"

namespace klavion::test {
namespace {

class PlayingWindowTest : public ::testing::Test, protected WindowParts {
protected:
    PlayingWindowTest()
    {
        window.Load();
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        out.Clear();
    }

    // A point on `key` below the black keys (white) or on the key (black),
    // in window coordinates.
    QPoint On(int key) const
    {
        const keyboard::KeyRect r = keyboard::KeyGeometry(key);
        const QPoint inPanel(widgets::ToPixels(r.left + r.width / 2), widgets::ToPixels(r.top + r.height - 100));
        return window.keyboardPanel()->mapTo(&window, inPanel);
    }
    QWindow* handle() const { return window.windowHandle(); }
    bool Flat(int key) const { return window.keyboardPanel()->PanelWhite(key)->bevelOuter() == widgets::Bevel::None; }

};

TEST_F(PlayingWindowTest, DragAcrossThreeKeysAndDropOnTheThird)
{
    QTest::mousePress(handle(), Qt::LeftButton, {}, On(12));
    EXPECT_TRUE(Flat(12));
    QTest::mouseMove(handle(), On(12) + QPoint(2, 0));
    QTest::mouseMove(handle(), On(13));
    QTest::mouseMove(handle(), On(14));
    EXPECT_TRUE(Flat(12) && Flat(13) && Flat(14));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, On(14));
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 36, 100}, {NoteOn + 13, 37, 100},
                                                  {NoteOn + 13, 38, 100}, {NoteOn + 13, 36, 0}, {NoteOn + 13, 37, 0},
                                                  {NoteOn + 13, 38, 0}}));
    EXPECT_FALSE(Flat(12) || Flat(13) || Flat(14));
}

// The eighth note is the pointer while a drag lasts, even when the drag
// begins with no hover over the keys before it.
TEST_F(PlayingWindowTest, ADragShowsTheEighthNoteUntilTheRelease)
{
    widgets::KeyboardPanel* panel = window.keyboardPanel();
    EXPECT_FALSE(panel->testAttribute(Qt::WA_SetCursor));
    QTest::mousePress(handle(), Qt::LeftButton, {}, On(12));
    ASSERT_TRUE(panel->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(panel->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(panel->cursor().pixmap().isNull());
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, On(12));
    EXPECT_FALSE(panel->testAttribute(Qt::WA_SetCursor));
}

TEST_F(PlayingWindowTest, AReleaseOffTheKeysReleasesNothingUntilTheNextKeyUp)
{
    QTest::mousePress(handle(), Qt::LeftButton, {}, On(20));
    QTest::mouseMove(handle(), QPoint(300, 10));  // over the control strip
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(out.messages.size(), 1u);
    EXPECT_TRUE(Flat(20));

    QTest::keyClick(handle(), Qt::Key_P);
    EXPECT_EQ(out.Messages().back(), (Bytes{NoteOn + 13, 44, 0}));
    EXPECT_FALSE(Flat(20));
}

// An output opened afresh under the program (its port process started
// again) tells the window from a thread of its own; the window, on its own
// thread, sends the channel's instrument and pan, then lets go of the held
// key, whose key-up later finds nothing to release.
TEST_F(PlayingWindowTest, AnOutputOpenedAfreshHearsTheChannelThenTheHeldKeyLetGo)
{
    QTest::keyPress(handle(), Qt::Key_G);
    ASSERT_TRUE(Flat(36));
    out.Clear();
    ASSERT_TRUE(out.renewed);
    std::thread([this] { out.renewed(); }).join();
    EXPECT_TRUE(out.Messages().empty()) << "nothing is sent on the output's thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{0xCD, 0, 0}, {0xBD, 10, 64}, {NoteOn + 13, 60, 0}}));
    EXPECT_FALSE(Flat(36));
    QTest::keyRelease(handle(), Qt::Key_G);
    EXPECT_EQ(out.Messages().size(), 3u);
}

TEST_F(PlayingWindowTest, LettersPlayWhileTheChannelBarHasTheFocus)
{
    ASSERT_EQ(QApplication::focusWidget(), window.bar(Control::Channel));
    QTest::keyPress(handle(), Qt::Key_G);
    QTest::keyPress(handle(), Qt::Key_G, {}, -1);  // auto-repeat arrives as presses
    EXPECT_TRUE(Flat(36));
    // An arrow still moves the focused bar; the held note is released on the
    // channel it was played on, at the arrow's key-up.
    QTest::keyClick(handle(), Qt::Key_Right);
    EXPECT_EQ(window.bar(Control::Channel)->value(), 14);
    QTest::keyRelease(handle(), Qt::Key_G);
    const auto sent = out.Messages();
    EXPECT_EQ(sent.front(), (Bytes{NoteOn + 13, 60, 100}));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Bytes{NoteOn + 13, 60, 0}), 1);
    EXPECT_FALSE(Flat(36));
}

TEST_F(PlayingWindowTest, ShiftWithALetterPlaysTheBlackKey)
{
    QTest::keyPress(handle(), Qt::Key_A, Qt::ShiftModifier);
    QTest::keyRelease(handle(), Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 32, 100}, {NoteOn + 13, 32, 0}}));
}

TEST_F(PlayingWindowTest, SwitchingToAnotherWindowReleasesHeldNotes)
{
    QTest::keyPress(handle(), Qt::Key_H);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(out.Messages().back(), (Bytes{NoteOn + 13, 67, 0}));
    EXPECT_FALSE(Flat(43));
}

// A menu or dialog takes the keyboard and the pointer: the key's or the
// button's release would go to it, so what is held ends as it opens.
TEST_F(PlayingWindowTest, APopupOrDialogEndsHeldKeysAndTheDrag)
{
    struct Case { const char* what; std::function<std::unique_ptr<QWidget>()> open; } cases[] = {
        {"a menu", [] { auto menu = std::make_unique<QMenu>(); menu->addAction("x"); menu->popup({0, 0});
                        return std::unique_ptr<QWidget>(std::move(menu)); }},
        {"a modal dialog", [this] { auto dialog = std::make_unique<QDialog>(&window); dialog->setModal(true);
                                    dialog->show(); return std::unique_ptr<QWidget>(std::move(dialog)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(&window);
        out.Clear();
        QTest::keyPress(handle(), Qt::Key_H);
        QTest::mousePress(handle(), Qt::LeftButton, {}, On(12));
        std::unique_ptr<QWidget> popup = c.open();
        EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{NoteOn + 13, 67, 100}, {NoteOn + 13, 36, 100},
                                                      {NoteOn + 13, 67, 0}, {NoteOn + 13, 36, 0}}));
        popup.reset();
        // The drag is over: the pointer moving on plays nothing.
        QTest::mouseMove(handle(), On(14));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, On(14));
        QTest::keyRelease(handle(), Qt::Key_H);
        EXPECT_EQ(out.Messages().size(), 4u);
        EXPECT_FALSE(Flat(12) || Flat(14) || Flat(43));
    }
}

TEST_F(PlayingWindowTest, TheFocusedBarShowsItsFocus)
{
    QScrollBar* channel = window.bar(Control::Channel);
    ASSERT_TRUE(channel->hasFocus());
    const QImage focused = channel->grab().toImage();
    window.bar(Control::Pan)->setFocus();
    ASSERT_FALSE(channel->hasFocus());
    EXPECT_NE(channel->grab().toImage(), focused);
}

TEST(KeyboardLayouts, LettersOfOtherScriptsPlayByTheirPlace)
{
    struct Case { const char* what; int qtKey; std::uint32_t place; int code; } cases[] = {
        {"Russian \u0419 on the Q key", 0x419, 24, 'Q'},
        {"Greek \u03a3 on the S key", 0x3A3, 39, 'S'},
        {"Hebrew \u05e9 on the A key", 0x5E9, 38, 'A'},
        {"Arabic \u0634 on the A key", 0x634, 38, 'A'},
        {"AZERTY: A printed on the Q key", Qt::Key_A, 24, 'A'},
        {"AZERTY: comma on the M key", Qt::Key_Comma, 58, Qt::Key_Comma},
        {"French \u00c9 on the 2 key", 0xC9, 11, 0xC9},
        {"a dead key", Qt::Key_Dead_Circumflex, 34, Qt::Key_Dead_Circumflex},
        {"AltGr's @ on the Q key", Qt::Key_At, 24, Qt::Key_At},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainwindow::LayoutKeyCode(c.qtKey, c.place), c.code) << c.what;
}

}  // namespace
}  // namespace klavion::test
