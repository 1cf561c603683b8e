#pragma once
#include <QPoint>

#include "app/input_selection.h"
#include "app/output_selection.h"

class QWidget;

namespace klavion::mainwindow {

// The window's context menu: "MIDI output" (the outputs that cannot open here
// are disabled, with the reason as a tip), "Connect to" (the chosen system's
// destination ports as they are now, and "No connection") and "Soundfont…".
// With `inputs`: "MIDI input" (likewise) and "Connect from" (the sources).
// A line at the top says why nothing sounds, when nothing does. Shows the
// menu at `where` (global) and carries out the choice.
void ShowOutputMenu(app::OutputSelection& selection, app::InputSelection* inputs, QWidget* parent, QPoint where);

}  // namespace klavion::mainwindow
