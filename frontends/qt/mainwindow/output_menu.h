#pragma once
#include <QPoint>

#include "app/output_menu.h"
#include "app/output_selection.h"

class QWidget;

namespace klavion::mainwindow {

// The window's context menu: "MIDI output" (the outputs that cannot open here
// are disabled, with the reason as a tip), "Connect to" (the chosen system's
// destination ports as they are now, and "No connection") and "Soundfont…".
// When it offers inputs: "MIDI input" (likewise) and "Connect from" (the
// sources). A line at the top says why nothing sounds, else why nothing
// comes in.
// Shows `model` at `where` (global) and carries out the choice; `selection`
// takes the soundfont chosen.
void ShowOutputMenu(const app::OutputMenu& model, app::OutputSelection& selection, QWidget* parent, QPoint where);

}  // namespace klavion::mainwindow
