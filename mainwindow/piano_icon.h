#pragma once
#include <QImage>

namespace klavion::mainwindow {

// The window icon at `size` x `size` pixels: one octave of a piano keyboard
// seen from above, with a grey drop shadow, on a transparent background.
QImage PianoIconImage(int size);

}  // namespace klavion::mainwindow
