#pragma once
// The window's menu on Windows: where the notes go and where they come in
// from, as the application's menu model has it, drawn as a native popup
// menu.
#include <windows.h>

#include "app/output_menu.h"

namespace klavion::win32 {

// Shows `model` (read as the menu opens) at `screen` over `owner` and
// applies the entry chosen, once the menu has closed.
void ShowOutputMenu(const app::OutputMenu& model, HWND owner, POINT screen);

}  // namespace klavion::win32
