#pragma once
// The fonts the windows are designed with, for every front-end: each toolkit
// makes them at the screen's resolution, and the Qt front-end maps the
// Windows names onto fonts a Linux desktop has (frontends/qt/widgets/fonts.cpp).
namespace klavion::app {

struct Font {
    const char* family;
    double points;
    bool bold;
};

namespace fonts {

// The main window's and the dialogs' system font.
inline constexpr const char* SystemFamily = "MS Sans Serif";

// The main window's own, which what it holds takes unless it says otherwise.
inline constexpr Font MainWindow{SystemFamily, 8.25, true};
// The control strip's captions and values, plain or bold as each says.
constexpr Font Label(bool bold) { return {SystemFamily, 8.25, bold}; }
// The letter on a white key.
inline constexpr Font KeyCaption{SystemFamily, 8.25, true};
// The About dialog's OK button.
inline constexpr Font Button{SystemFamily, 8.25, true};
// The About dialog's own; each of its texts names its font
// (about::Texts in app/design/about_layout.h).
inline constexpr Font AboutDialog{"Tahoma", 8.25, false};

}  // namespace fonts
}  // namespace klavion::app
