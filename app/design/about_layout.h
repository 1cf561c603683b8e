#pragma once
// Where everything of the About dialog stands, in twips, for every
// front-end. The texts are listed back to front, in the order they are
// made: later ones lie over earlier ones, and the pointer finds the front
// one first.
#include "app/design/about_texts.h"
#include "app/design/design_fonts.h"
#include "app/design/twips_box.h"

namespace klavion::app::about {

using Box = TwipsBox;

inline constexpr int ClientWidth = 5025;
inline constexpr int ClientHeight = 5145;

// What a text of the dialog is, for the pointer and for what it shows.
enum class Role {
    Version,  // shows the version line; the pointer passes over it
    Link,     // one of the three links
    Plain,    // the dialog's surface, to the pointer
};
enum class Colour { WindowText, Black, White, LinkBlue };
enum class Sizing {
    FitText,  // one line, as wide as its text
    Box,      // one line in its box
    Wrapped,  // its box, the text wrapped in it
};

struct TextPlace {
    Role role;
    const char* text;  // for Version: what stands there until it is filled in
    int link;          // for Link: its index in Links
    Box box;
    Font font;
    Colour colour;
    bool centred;
    Sizing sizing;
};

inline constexpr TextPlace Texts[] = {
    {Role::Version, "Application Name and Version", -1, {930, 120, 2475, 210}, {"Arial", 8.25, true},
     Colour::WindowText, false, Sizing::FitText},
    {Role::Link, Links[0].caption, 0, {1605, 3975, 2655, 195}, {"Verdana", 8.25, true}, Colour::LinkBlue, false,
     Sizing::FitText},
    {Role::Link, Links[1].caption, 1, {1650, 1335, 2670, 195}, {"Tahoma", 8.25, true}, Colour::LinkBlue, false,
     Sizing::FitText},
    {Role::Plain, CreatedByText, -1, {930, 465, 2145, 195}, {"Tahoma", 8.25, false}, Colour::Black, false,
     Sizing::FitText},
    // The author's name, white, a little down and right of its black twin
    // over it: a highlight.
    {Role::Plain, AuthorName, -1, {1755, 765, 2385, 270}, {"Verdana", 11.25, true}, Colour::White, true,
     Sizing::FitText},
    {Role::Plain, EditionText, -1, {2175, 1020, 1440, 195}, {"Tahoma", 8.25, false}, Colour::Black, true,
     Sizing::FitText},
    {Role::Plain, ContactText, -1, {930, 1335, 645, 195}, {"Tahoma", 8.25, false}, Colour::Black, false,
     Sizing::FitText},
    {Role::Plain, NoticeText, -1, {930, 1875, 4020, 1725}, {"Arial", 8.25, false}, Colour::Black, false,
     Sizing::Wrapped},
    {Role::Link, Links[2].caption, 2, {1605, 3690, 2490, 195}, {"Verdana", 8.25, true}, Colour::LinkBlue, false,
     Sizing::FitText},
    {Role::Plain, AuthorName, -1, {1740, 750, 2385, 270}, {"Verdana", 11.25, true}, Colour::Black, true,
     Sizing::FitText},
    {Role::Plain, AuthorshipNotice, -1, {930, 1575, 2400, 195}, {"Tahoma", 8.25, false}, Colour::Black, false,
     Sizing::FitText},
    {Role::Plain, MoreText, -1, {930, 4275, 4230, 255}, {"Arial", 8.25, false}, Colour::Black, false, Sizing::Box},
};

// The face-coloured bands down the left and along the bottom, each with an
// etched line at its inner edge: down x = LeftEdge from y = EdgeTop, and
// along y = BottomEdge from x = EdgeLeft to EdgeRight.
inline constexpr Box LeftBand{-60, -45, 825, 4665};
inline constexpr Box BottomBand{15, 4575, 5550, 645};
inline constexpr int LeftEdge = 750;
inline constexpr int BottomEdge = 4590;
inline constexpr int EdgeTop = -255;
inline constexpr int EdgeLeft = -15;
inline constexpr int EdgeRight = 5535;

// The page picture, made right after the version line, and the OK button,
// made last (in front of everything).
inline constexpr Box Page{135, 180, 480, 480};
inline constexpr Box OkButton{3600, 4710, 1320, 360};

}  // namespace klavion::app::about
