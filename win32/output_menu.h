#pragma once
// The window's menu on Windows: where the notes go, as the application's
// menu model has it, drawn as a native popup menu.
#include <windows.h>

#include "app/output_selection.h"

namespace klavion::win32 {

// Shows the menu at `screen` over `owner` and applies the entry chosen,
// once the menu has closed.
void ShowOutputMenu(app::OutputSelection& selection, HWND owner, POINT screen);

}  // namespace klavion::win32
