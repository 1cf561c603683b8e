/*
 * Ends the program in a fixed order: the MIDI port is closed, the position is saved if it counts,
 * and the window is told to end even when a save failed.
 */
#include "mainwindow/exit_sequence.h"

#include "mainwindow/window_position.h"

namespace klavion::mainwindow {

void RunExit(WindowHost& window, desktop::SettingsStore& settings, midi::MidiOutPort& port)
{
    port.CloseMidiOut();
    if (window.IsNormalState()) {
        // The store says why when a save fails.
        if (settings.SaveSetting(SettingsAppName, SettingsSection, TopKey, PositionText(window.Top())))
            settings.SaveSetting(SettingsAppName, SettingsSection, LeftKey, PositionText(window.Left()));
    }
    window.EndProgram();
}

}  // namespace klavion::mainwindow
