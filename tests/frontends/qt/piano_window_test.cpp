/*
 * Drives the piano window over an engine whose output records the messages it is sent. The main
 * path checked runs from a moved bar through the engine's state to the recorded messages, the
 * labels and the window title; other tests cover screen readers, the exit and the window's
 * position. The fixture loads the window before the test body, while the tests at the end build
 * their own, because they vary what comes before Load or after the window is gone. The channel and
 * instrument bars count from 0 and their labels from 1; positions are stored in twips, 15 to a
 * pixel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QScreen>

#include <array>
#include <cmath>
#include <QTest>

#include "app/program.h"
#include "frontends/qt/widgets/panel3d.h"
#include "frontends/qt/widgets/picture_box.h"
#include "tests/app/fake_inputs.h"
#include "tests/fake_outputs.h"
#include "tests/frontends/qt/window_fixture.h"

namespace klavion::test {
namespace {

class PianoWindowTest : public ::testing::Test, protected WindowParts {
protected:
    // Load runs ahead of the test body, so what it sends may already be in the record. Tests that
    // compare recorded messages clear it first.
    PianoWindowTest() { window.Load(); }

    QStringList LabelTexts() const
    {
        QStringList texts;
        // The search covers nested children too, and a text is not tied to its label, so a match
        // says just that some label shows it.
        for (auto* label : window.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

};

TEST_F(PianoWindowTest, ShowsTheStartUpStateOfChannel14)
{
    EXPECT_EQ(window.windowTitle(), "Korvath's Klavion Synthesizer ->  Acoustic Grand Piano");
    EXPECT_EQ(window.bar(Control::Channel)->value(), 13);
    EXPECT_EQ(window.bar(Control::Instrument)->value(), 0);
    EXPECT_EQ(window.bar(Control::Velocity)->value(), 100);
    EXPECT_EQ(window.bar(Control::Pan)->value(), 64);
    EXPECT_EQ(window.bar(Control::Octave)->value(), 2);
    // contains compares whole strings, so the leading blank in " 14" is part of the check. The
    // channel bar holds 13 where its label shows 14, and the instrument bar 0 where its label
    // shows 1.
    for (const char* text : {" 14", " 2", " 100", "1", "MIDI Channel:", "L Pan R", "Instrument"})
        EXPECT_TRUE(LabelTexts().contains(text)) << text;
    EXPECT_EQ(window.size(), QSize(578, 129));
    EXPECT_EQ(window.keyboardPanel()->geometry(), QRect(2, 41, 574, 85));
}

// As the keyboard is drawn at 15 twips a pixel: a white key is 16 x 70
// pixels, a black key 13 x 40, inside the 574 x 85 keyboard panel.
TEST_F(PianoWindowTest, KeysAreDrawnInPixelsAsTheyLieInTwips)
{
    // Left, top, width and height in pixels.
    struct Case { int key; std::array<int, 4> pixels; } cases[] = {
        {5, {7, 8, 16, 70}},     // F, left 105, top 120
        {6, {16, 7, 13, 40}},    // F#, left 240, top 105
        {15, {96, 7, 13, 40}},   // D#, left 1440
        {36, {295, 8, 16, 70}},  // C, left 4425
        {63, {544, 7, 13, 40}},  // D#, left 8160
        {64, {551, 8, 16, 70}},  // E, left 8265
    };
    for (const Case& c : cases) {
        // PanelWhite serves black keys too, as key 6 shows. Dividing twips by 15 gives the table:
        // the D# at left 1440 lies at 96, the E at 8265 at 551.
        const QRect r = window.keyboardPanel()->PanelWhite(c.key)->geometry();
        EXPECT_EQ((std::array{r.x(), r.y(), r.width(), r.height()}), c.pixels) << c.key;
    }
}

TEST_F(PianoWindowTest, ArrowAndPageKeysMoveAFocusedBarUpwardsToTheRight)
{
    out.Clear();
    QTest::keyClick(window.bar(Control::Channel), Qt::Key_Right);
    EXPECT_EQ(window.bar(Control::Channel)->value(), 14);
    EXPECT_TRUE(LabelTexts().contains(" 15"));
    QTest::keyClick(window.bar(Control::Instrument), Qt::Key_PageDown);
    EXPECT_EQ(window.bar(Control::Instrument)->value(), 10);
    EXPECT_EQ(window.windowTitle(), "Korvath's Klavion Synthesizer ->  Music Box");
    QTest::keyClick(window.bar(Control::Instrument), Qt::Key_Left);
    EXPECT_EQ(window.bar(Control::Instrument)->value(), 9);
    // The low four bits of the status byte are the channel index, 14 after the arrow key above,
    // and the instrument has gone from 10 back to 9. The last byte is 0 because a program change
    // has a single data byte.
    EXPECT_EQ(out.Messages().back(), (Bytes{ProgramChange + 14, 9, 0}));
}

TEST_F(PianoWindowTest, UserMovesRunTheSameChangeHandling)
{
    out.Clear();
    window.bar(Control::Pan)->setValue(20);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ControlChange + 13, PanController, 20}}));
    EXPECT_EQ(engine.state.Pan(13), 20);
}

// Dragging the thumb runs the change handling once, for where it is let go:
// the channels passed on the way are neither reset nor sent anything.
TEST_F(PianoWindowTest, AThumbDragChangesTheValueOnceWhenLetGo)
{
    QScrollBar* channel = window.bar(Control::Channel);
    out.Clear();
    channel->setSliderDown(true);
    for (int position = 12; position >= 0; --position)
        channel->setSliderPosition(position);
    EXPECT_TRUE(out.messages.empty()) << "nothing while the thumb moves";
    EXPECT_EQ(engine.state.Channel(), 13);
    // Letting go makes the bar take the thumb's position as its value, so the channel goes from 13
    // to 0 in one change.
    channel->setSliderDown(false);
    EXPECT_EQ(engine.state.Channel(), 0);
    // Channel index 0 adds nothing to the status byte. The pan goes out as 0 and then as 64, for
    // the new channel alone.
    EXPECT_EQ(out.Messages(),
              (std::vector<Bytes>{{ControlChange, PanController, 0}, {ControlChange, PanController, 64}}));

    // A step of the arrow keys still changes it at once.
    QTest::keyClick(channel, Qt::Key_Right);
    EXPECT_EQ(engine.state.Channel(), 1);
}

TEST_F(PianoWindowTest, ScreenReadersHearTheBarsAsTheLabelsShowThem)
{
    // The value is the number a label shows, not the one the bar holds: 14 for the channel bar at
    // 13, 1 for the instrument bar at 0. Octave, volume and pan read the same in both.
    struct Case { Control control; const char* name; const char* caption; int value; } cases[] = {
        {Control::Channel, "MIDI channel", "MIDI Channel:", 14},
        {Control::Octave, "Octave", "Octave:", 2},
        {Control::Velocity, "Volume", "Volume:", 100},
        {Control::Pan, "Pan", "L Pan R", 64},
        {Control::Instrument, "Instrument", "Instrument", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window.bar(c.control));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->role(), QAccessible::Slider);
        EXPECT_EQ(bar->text(QAccessible::Name), c.name);
        ASSERT_NE(bar->valueInterface(), nullptr);
        EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), c.value);
        EXPECT_EQ(bar->text(QAccessible::Value), QString::number(c.value));
        const auto labels = bar->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), c.caption);
    }
    // Setting a value through the interface moves the bar as a user would.
    QAccessible::queryAccessibleInterface(window.bar(Control::Channel))->valueInterface()->setCurrentValue(3);
    // The 3 set above is the number as shown, so the state holds index 2.
    EXPECT_EQ(engine.state.Channel(), 2);
}

TEST_F(PianoWindowTest, ScreenReadersHearThePicturesAsButtonsAndTheKeysByTheirNotes)
{
    QSignalSpy about(&window, &mainwindow::PianoWindow::bannerClicked);
    const auto picture = [&](const char* name) {
        return QAccessible::queryAccessibleInterface(window.findChild<widgets::PictureBox*>(name));
    };
    QAccessibleInterface* banner = picture("Image2");
    EXPECT_EQ(banner->role(), QAccessible::Button);
    EXPECT_EQ(banner->text(QAccessible::Name), "About Klavion");
    banner->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(about.count(), 1);
    QAccessibleInterface* exit = picture("Image1");
    EXPECT_EQ(exit->text(QAccessible::Name), "Exit");

    QAccessibleInterface* key = QAccessible::queryAccessibleInterface(window.keyboardPanel()->PanelWhite(36));
    EXPECT_EQ(key->role(), QAccessible::Button);
    EXPECT_EQ(key->text(QAccessible::Name), "C4") << "key 36 sounds middle C at octave 2";
    EXPECT_FALSE(key->state().pressed);
    window.keyboardPanel()->SetKeyPressed(36, true);
    EXPECT_TRUE(key->state().pressed);
    // A key's note is its index plus 12 for each octave. Key 36 gives 36 + 24 = 60, C4, at octave
    // 2 and 36 + 36 = 72, C5, at octave 3; key 5 then gives 41, F2.
    engine.controls.Assign(Control::Octave, 3);
    EXPECT_EQ(key->text(QAccessible::Name), "C5");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.keyboardPanel()->PanelWhite(5))->text(QAccessible::Name),
              "F2");
}

TEST_F(PianoWindowTest, NeverStaysMaximizedOrFullScreen)
{
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        // No event loop runs between this call and the checks, so the window has to undo the state
        // while the call lasts.
        window.setWindowState(state);
        EXPECT_FALSE(window.windowState() & state) << state;
        EXPECT_TRUE(window.host().IsNormalState()) << "so the exit saves the position";
        EXPECT_EQ(window.size(), QSize(578, 129));
    }
}

TEST_F(PianoWindowTest, ExitPictureAndCloseRunTheExitSequenceOnce)
{
    // In twips this is 160 x 15 = 2400 from the left and 90 x 15 = 1350 from the top, the values
    // expected in the settings below.
    window.move(160, 90);
    QTest::mouseClick(window.findChild<widgets::PictureBox*>("Image1"), Qt::LeftButton);
    EXPECT_EQ(out.closes, 1);
    EXPECT_EQ(settings.At(app::TopKey), "1350");
    EXPECT_EQ(settings.At(app::LeftKey), "2400");
    // Closing after the exit must add nothing: one close of the output and two saves in total.
    window.close();
    EXPECT_EQ(out.closes, 1);
    EXPECT_EQ(settings.saves.size(), 2u);
}

// The banner's tip says what the menu says first, as on Windows: why nothing
// sounds, else why the MIDI input takes nothing.
TEST(PianoWindowBanner, ItsTipSaysWhyNothingSoundsElseWhyTheInputTakesNothing)
{
    constexpr const char* NoJack = "no JACK server is running for MIDI input";
    struct Case {
        bool outputOpens;
        std::string expected;
    } cases[] = {
        {true, std::string("No MIDI input: ") + NoJack},
        {false, "No sound: the fake refuses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SeveralOutputs outputs;
        FakeInputs inputs;
        World().record.failOpen = !c.outputOpens;
        // The input refuses in both cases, so the second one shows that the reason for no sound
        // comes ahead of the reason for no input.
        InputWorld().refuse = NoJack;
        MemoryStore store;
        app::Program program{store, {outputs, inputs}, {{{"jack", "--output"}, {}, {}}, {}}};
        mainwindow::PianoWindow window{program.engine(), program.settings()};
        window.SetProgram(&program);
        window.TakeWork(program.worker());
        testing::internal::CaptureStderr();  // what the output that fails says
        window.Load();
        program.OpenInput();
        // The worker wakes the window, which takes the input on its thread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !program.inputs().Opening(); }, 5000));
        testing::internal::GetCapturedStderr();
        auto* banner = window.findChild<widgets::PictureBox*>("Image2");
        ASSERT_NE(banner, nullptr);
        QHelpEvent asked(QEvent::ToolTip, QPoint(5, 5), banner->mapToGlobal(QPoint(5, 5)));
        // sendEvent returns once the request has been handled, so the tip can be read straight
        // after it.
        QApplication::sendEvent(banner, &asked);
        EXPECT_EQ(banner->toolTip().toStdString(), c.expected);
    }
}

// The engine outlives the window: once the window is gone, the bars and
// labels it showed must no longer be reached.
TEST(PianoWindowLifetime, TheEngineWorksOnAfterTheWindowIsGone)
{
    OutputRecord out;
    controls::MidiEngine engine{out.Factory()};
    MemorySettings settings;
    {
        mainwindow::PianoWindow window{engine, settings};
        window.Load();
    }
    out.Clear();
    engine.controls.Assign(Control::Channel, 2);
    engine.controls.Assign(Control::Instrument, 5);
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{ControlChange + 2, PanController, 0},
                                                  {ControlChange + 2, PanController, 64}, {ProgramChange + 2, 5, 0}}));
    EXPECT_EQ(engine.controls.ValueText(Control::Instrument), "6");
}

TEST(PianoWindowPosition, ItIsCreatedWithItsClientAreaAt1365And2160Twips)
{
    OutputRecord out;
    controls::MidiEngine engine{out.Factory()};
    MemorySettings settings;
    // Load is not called, so this is the place the constructor gives: 1365 / 15 = 91 and 2160 / 15
    // = 144.
    const mainwindow::PianoWindow window{engine, settings};
    EXPECT_EQ(window.geometry().topLeft(), QPoint(91, 144));
}

// The position test is made on the twips as stored, in single precision, not
// on the whole pixels the window stands at; numbers far beyond any screen
// are simply off it.
TEST(PianoWindowPosition, TheTestIsMadeOnTheStoredTwips)
{
    // The largest top that is still accepted. On a screen 600 pixels high it is 600 x 15 - 300 =
    // 8700 twips, so 8700 is kept and 8701 gives the default of 900.
    const float limit = static_cast<float>(QGuiApplication::primaryScreen()->geometry().height() * 15 - 300);
    struct Case { std::string top; float expected; } cases[] = {
        {std::to_string(static_cast<int>(limit)), limit},
        {std::to_string(static_cast<int>(limit) + 1), 900},  // one twip past: the default
        {"-1", 900},
        {"7.5", 7.5f},
        {"1e30", 900},
        {"-1e30", 900},
        {"3000000000", 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        OutputRecord out;
        controls::MidiEngine engine{out.Factory()};
        MemorySettings settings;
        settings.At(app::TopKey) = c.top;
        mainwindow::PianoWindow window{engine, settings};
        window.Load();
        EXPECT_EQ(window.host().Top(), c.expected);
        // Top keeps the stored fraction, while the window stands on whole pixels: 7.5 / 15 = 0.5,
        // which lround takes away from zero to 1, and 900 / 15 = 60.
        EXPECT_EQ(window.pos().y(), static_cast<int>(std::lround(c.expected / 15)));
    }
}

}  // namespace
}  // namespace klavion::test
