#pragma once
// Where everything of the main window stands, in twips, for every
// front-end: the client area, the control strip's frame with its bars and
// labels, the banner, the exit sign and the keyboard panel.
#include "app/design/twips_box.h"
#include "core/controls/control.h"
#include "core/keyboard/key_layout.h"

namespace klavion::app::main_window {

using Box = TwipsBox;

inline constexpr int ClientWidth = 8670;
inline constexpr int ClientHeight = 1935;
// The client area's corner when the window is made; the start-up then moves
// the outer corner to the remembered position.
inline constexpr int CreatedLeft = 1365;
inline constexpr int CreatedTop = 2160;

// The control strip's frame; its bars and labels stand inside it.
inline constexpr Box StripFrame{45, -45, 5745, 645};

// The bars, left to right, with the names screen readers hear and the
// number their value is shown from.
struct BarPlace {
    controls::Control control;
    Box box;
    const char* name;
    int shownOffset;
};
inline constexpr BarPlace Bars[] = {
    {controls::Control::Channel, {75, 330, 1335, 240}, "MIDI channel", 1},
    {controls::Control::Octave, {1515, 330, 795, 240}, "Octave", 0},
    {controls::Control::Velocity, {2430, 330, 1050, 240}, "Volume", 0},
    {controls::Control::Pan, {3585, 330, 735, 240}, "Pan", 0},
    {controls::Control::Instrument, {4440, 330, 1185, 240}, "Instrument", 1},
};
// The order the Tab key moves through them.
inline constexpr controls::Control TabOrder[] = {controls::Control::Channel, controls::Control::Velocity,
                                                 controls::Control::Octave, controls::Control::Instrument,
                                                 controls::Control::Pan};

// The labels above the bars, in the order they are made (later ones lie on
// top): each bar's caption, which widens to its text, and the value label of
// the four bars that have one.
enum class Align { Left, Centre, Right };
struct LabelPlace {
    controls::Control control;
    bool isValue;
    const char* text;  // what a value label shows until the start-up sets it
    Box box;
    Align align;
    bool bold;
};
inline constexpr LabelPlace Labels[] = {
    {controls::Control::Channel, false, "MIDI Channel:", {90, 120, 1020, 195}, Align::Right, false},
    {controls::Control::Channel, true, "1", {1155, 120, 285, 225}, Align::Right, true},
    {controls::Control::Octave, false, "Octave:", {1530, 120, 570, 195}, Align::Right, false},
    {controls::Control::Octave, true, "1", {2100, 120, 240, 225}, Align::Right, true},
    {controls::Control::Velocity, false, "Volume:", {2445, 120, 570, 195}, Align::Right, false},
    {controls::Control::Velocity, true, "100", {3030, 120, 465, 225}, Align::Right, true},
    {controls::Control::Pan, false, "L Pan R", {3600, 120, 735, 195}, Align::Centre, true},
    {controls::Control::Instrument, false, "Instrument", {4455, 120, 735, 195}, Align::Left, false},
    {controls::Control::Instrument, true, "1", {5280, 120, 375, 195}, Align::Right, true},
};

// The pictures: the banner (in a 2-pixel black box) opens the About dialog,
// the exit sign ends the program.
inline constexpr Box Banner{5850, 90, 2205, 435};
inline constexpr Box ExitSign{8115, 60, 480, 480};

inline constexpr Box Keyboard{30, 615, keyboard::PanelWidth, keyboard::PanelHeight};

}  // namespace klavion::app::main_window
