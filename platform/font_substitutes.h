#pragma once

namespace klavion::platform {

// Maps the Windows font names the windows ask for onto installed fonts with
// close metrics, so every text keeps inside its place.
void InstallFontSubstitutes();

}  // namespace klavion::platform
