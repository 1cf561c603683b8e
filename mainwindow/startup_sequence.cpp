#include "mainwindow/startup_sequence.h"

#include "mainwindow/window_position.h"

namespace klavion::mainwindow {

namespace {

constexpr float TopMargin = 300;   // twips kept free below a restored top edge
constexpr float LeftMargin = 600;  // and right of a restored left edge
constexpr int StartChannel = 13;   // MIDI channel 14

}  // namespace

void RunStartup(WindowHost& window, platform::SettingsStore& settings, midi::MidiEngine& engine)
{
    window.SetBusyPointer(true);

    // Text that is not a number leaves that coordinate where the window was
    // created; the screen test below still applies to it.
    if (auto top = ParsePositionText(settings.GetSetting(SettingsAppName, SettingsSection, TopKey, DefaultTopText)))
        window.SetTop(*top);
    if (auto left = ParsePositionText(settings.GetSetting(SettingsAppName, SettingsSection, LeftKey, DefaultLeftText)))
        window.SetLeft(*left);
    if (OffScreen(window.Top(), window.ScreenHeight(), TopMargin))
        window.SetTop(DefaultTop);
    if (OffScreen(window.Left(), window.ScreenWidth(), LeftMargin))
        window.SetLeft(DefaultLeft);

    engine.catalogue.Fill();
    engine.port.OpenMidiOut();

    // The channel bar's change handling sets the other four bars; the
    // assignments after it find them at these values already.
    midi::ChannelControls& controls = engine.controls;
    controls.HScrollMIDIChannel.Assign(StartChannel);
    controls.HScrollPatch.Assign(0);
    controls.HScrollVolume.Assign(100);
    controls.HScrollPan.Assign(64);
    controls.HScrollOctave.Assign(2);

    window.SetBusyPointer(false);
}

}  // namespace klavion::mainwindow
