#include "mainwindow/startup_sequence.h"

#include "mainwindow/window_position.h"

namespace klavion::mainwindow {

namespace {

constexpr float TopMargin = 300;   // twips kept free below a restored top edge
constexpr float LeftMargin = 600;  // and right of a restored left edge

}  // namespace

void RunStartup(WindowHost& window, desktop::SettingsStore& settings, controls::MidiEngine& engine)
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
    using controls::Control;
    controls::ChannelControls& bars = engine.controls;
    bars.Assign(Control::Channel, controls::StartChannel);
    bars.Assign(Control::Instrument, controls::StartInstrument);
    bars.Assign(Control::Velocity, controls::DefaultVelocity);
    bars.Assign(Control::Pan, controls::CentrePan);
    bars.Assign(Control::Octave, controls::DefaultOctave);

    window.SetBusyPointer(false);
}

}  // namespace klavion::mainwindow
