#pragma once
#include <QFont>

namespace klavion::widgets {

// A font as the windows name it: family, size in points, bold or not.
QFont DesignFont(const char* family, double points, bool bold);

// Maps the Windows font names the windows ask for onto installed fonts with
// close metrics, so every text keeps inside its place.
void InstallFontSubstitutes();

}  // namespace klavion::widgets
