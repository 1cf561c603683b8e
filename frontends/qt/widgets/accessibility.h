#pragma once
// What screen readers are told of the program's own controls: the scroll
// bars as sliders whose values read as their labels show them, the picture
// boxes as buttons, the keys as buttons named by their note and pressed
// while they sound, and links as links. Each can be pressed through the
// accessibility interface as with the mouse.
class QWidget;

namespace klavion::widgets {

// Registers the interfaces; call once, after the application object exists.
void InstallAccessibility();

// A label that opens a link when clicked.
void MarkAsLink(QWidget* label);
// A key panel of the keyboard (a Panel3D), named by its note.
void MarkAsKey(QWidget* key);
// A key marked with MarkAsKey() lit by the MIDI input: pressed for screen
// readers while lit, as while the user holds it.
void MarkKeyLit(QWidget* key, bool lit);

}  // namespace klavion::widgets
