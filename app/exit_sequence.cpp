#include "app/exit_sequence.h"

namespace klavion::app {

void RunExit(WindowHost& window, Settings& settings, midi::MidiOutPort& port)
{
    port.CloseMidiOut();
    // The store says why when a save fails.
    if (window.IsNormalState() && window.HasDesktopPosition())
        settings.SavePosition(window.Top(), window.Left());
    window.EndProgram();
}

}  // namespace klavion::app
