#pragma once
// The main window's pictures, drawn at their stored sizes.
#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace klavion::mainwindow {

QIcon PianoIcon();          // 32 x 32: one octave of keys seen from above
QPixmap ProductBanner();    // 143 x 25: the product name in blackletter
QPixmap ExitSign();         // 32 x 32: an EXIT sign with an arrow
QCursor PointingHand();     // 32 x 32, hot spot at the top-left corner

}  // namespace klavion::mainwindow
