#pragma once
#include <QFont>

#include "app/design/design_fonts.h"

namespace klavion::widgets {

// A font as the windows name it (app/design/design_fonts.h).
QFont DesignFont(const app::Font& design);

// Maps the Windows font names the windows ask for onto installed fonts with
// close metrics, so every text keeps inside its place.
void InstallFontSubstitutes();

}  // namespace klavion::widgets
