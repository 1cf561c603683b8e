#pragma once
// The About dialog on Windows: the version line, the author's texts and
// three links that underline under the pointer and open through the shell.
#include <windows.h>

#include "app/shell.h"

namespace klavion::win32 {

// Shows the dialog modally over `owner` and returns once it has closed (OK,
// Enter, Esc or its close box).
void OpenAboutDialog(HINSTANCE instance, HWND owner, app::Shell& shell);

}  // namespace klavion::win32
