#pragma once
// A box of the main window's layout, in the window's pixels.
#include <QRect>

#include "app/main_window_layout.h"
#include "widgets/twips.h"

namespace klavion::mainwindow {

inline QRect Pixels(app::main_window::Box twips)
{
    return widgets::TwipsRect(twips.left, twips.top, twips.width, twips.height);
}

}  // namespace klavion::mainwindow
