#include "mainwindow/exit_sequence.h"

#include <cstdio>

#include "mainwindow/window_position.h"

namespace klavion::mainwindow {

void RunExit(WindowHost& window, desktop::SettingsStore& settings, midi::MidiOutPort& port)
{
    port.CloseMidiOut();
    if (window.IsNormalState()) {
        const bool saved =
            settings.SaveSetting(SettingsAppName, SettingsSection, TopKey, PositionText(window.Top())) &&
            settings.SaveSetting(SettingsAppName, SettingsSection, LeftKey, PositionText(window.Left()));
        if (!saved)
            std::fprintf(stderr, "klavion: cannot save the window position\n");
    }
    window.EndProgram();
}

}  // namespace klavion::mainwindow
