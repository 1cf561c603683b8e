#include <gtest/gtest.h>

#include "app/output_selection.h"
#include "outputs/output_choice.h"
#include "tests/fixtures.h"

namespace klavion::test {
namespace {

// Nothing can sound without a soundfont: the window is told why, and a
// choice made in the menu switches at once and is remembered.
TEST(OutputSelection, SaysWhyNothingSoundsAndSwitchesOnAChoice)
{
    MemorySettings settings;
    app::OutputRequest request;
    request.soundFont = {"/nonexistent/klavion-test.sf2", "--soundfont"};
    app::OutputSelection selection(settings, outputs::OpenChosenOutput, request);
    controls::MidiEngine engine(selection.Factory());
    selection.Attach(engine);
    testing::internal::CaptureStderr();
    engine.port.OpenMidiOut();
    (void)testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine.port.IsOpen());
    EXPECT_EQ(selection.Trouble(), "soundfont /nonexistent/klavion-test.sf2 (--soundfont) not found");
    EXPECT_EQ(selection.NoSoundLine(), "No sound: soundfont /nonexistent/klavion-test.sf2 (--soundfont) not found");

    selection.ChooseOutput("none");
    EXPECT_TRUE(engine.port.IsOpen());
    EXPECT_EQ(selection.Trouble(), "");
    EXPECT_EQ(selection.NoSoundLine(), "");
    EXPECT_STREQ(selection.CurrentOutput().name, "none");
    EXPECT_EQ(settings.At(app::MidiOutKey), "none");
    EXPECT_EQ(settings.At(app::SoundFontKey), "/nonexistent/klavion-test.sf2");
}

}  // namespace
}  // namespace klavion::test
