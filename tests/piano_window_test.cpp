/*
 * Runs the piano window with a recording MIDI output and in-memory settings, and works it as a
 * user would, through keys, bars, the exit picture and closing. The results are read back from the
 * widgets, the engine's state, the messages sent and the settings saved.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "mainwindow/piano_window.h"
#include "platform/panel3d.h"
#include "platform/picture_box.h"
#include "tests/fake_window.h"
#include "tests/recording_midi_out.h"

namespace klavion::test {
namespace {

class PianoWindowTest : public ::testing::Test {
protected:
    PianoWindowTest() { window.Load(); }

    QStringList LabelTexts() const
    {
        QStringList texts;
        for (auto* label : window.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    // The order matters: the engine is built on the output and the window on the engine and
    // settings, so the window must come last to be destroyed first.
    RecordingMidiOut out;
    midi::MidiEngine engine{out};
    MemorySettings settings;
    mainwindow::PianoWindow window{engine, settings};
};

TEST_F(PianoWindowTest, ShowsTheStartUpStateOfChannel14)
{
    EXPECT_EQ(window.windowTitle(), "Korvath's Klavion Synthesizer ->  Acoustic Grand Piano");
    EXPECT_EQ(window.channelBar()->value(), 13);
    EXPECT_EQ(window.patchBar()->value(), 0);
    EXPECT_EQ(window.volumeBar()->value(), 100);
    EXPECT_EQ(window.panBar()->value(), 64);
    EXPECT_EQ(window.octaveBar()->value(), 2);
    // The list is searched for whole strings, so the leading spaces count. The channel bar counts
    // from 0: value 13 shows as " 14".
    for (const char* text : {" 14", " 2", " 100", "1", "MIDI Channel:", "L Pan R", "Instrument"})
        EXPECT_TRUE(LabelTexts().contains(text)) << text;
    EXPECT_EQ(window.size(), QSize(578, 129));
    EXPECT_EQ(window.keyboardPanel()->geometry(), QRect(2, 41, 574, 85));
}

TEST_F(PianoWindowTest, ArrowAndPageKeysMoveAFocusedBarUpwardsToTheRight)
{
    // Drops what was recorded up to here, so that the checks see just what the keys cause.
    out.Clear();
    QTest::keyClick(window.channelBar(), Qt::Key_Right);
    EXPECT_EQ(window.channelBar()->value(), 14);
    EXPECT_TRUE(LabelTexts().contains(" 15"));
    QTest::keyClick(window.patchBar(), Qt::Key_PageDown);
    EXPECT_EQ(window.patchBar()->value(), 10);
    EXPECT_EQ(window.windowTitle(), "Korvath's Klavion Synthesizer ->  Music Box");
    QTest::keyClick(window.patchBar(), Qt::Key_Left);
    EXPECT_EQ(window.patchBar()->value(), 9);
    // The status is 0xC0 + 14: the program goes to the channel chosen by the first key press, not
    // to the one shown at start-up.
    EXPECT_EQ(out.Messages().back(), (Bytes{0xCE, 9, 0}));
}

TEST_F(PianoWindowTest, UserMovesRunTheSameChangeHandling)
{
    out.Clear();
    window.panBar()->setValue(20);
    // Setting the bar from code must send exactly one message: 0xBD is a control change on channel
    // index 13, 10 is the pan controller.
    EXPECT_EQ(out.Messages(), (std::vector<Bytes>{{0xBD, 10, 20}}));
    EXPECT_EQ(engine.state.ChannelPan[13], 20);
}

TEST_F(PianoWindowTest, NeverStaysMaximized)
{
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(PianoWindowTest, ExitPictureAndCloseRunTheExitSequenceOnce)
{
    window.move(160, 90);
    QTest::mouseClick(window.findChild<platform::PictureBox*>("Image1"), Qt::LeftButton);
    EXPECT_EQ(out.closes, 1);
    // Positions are saved in twips, 15 to a pixel: 90 * 15 = 1350 and 160 * 15 = 2400.
    EXPECT_EQ(settings.values["Korvath/Velmora/Top"], "1350");
    EXPECT_EQ(settings.values["Korvath/Velmora/Left"], "2400");
    // The picture has already run the exit, so this second close must neither close the output
    // again nor add to the two saves.
    window.close();
    EXPECT_EQ(out.closes, 1);
    EXPECT_EQ(settings.saves.size(), 2u);
}

}  // namespace
}  // namespace klavion::test
