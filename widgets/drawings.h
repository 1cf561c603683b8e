#pragma once
// The program's own drawings: pictures, icons and mouse pointers, each drawn
// at its stored size in logical pixels.
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>

namespace klavion::widgets {

// The program's icon at `size` x `size` pixels: one octave of a piano
// keyboard seen from above, with a grey drop shadow, on a transparent
// background. Also drawn into the icon theme at build time.
QImage PianoIconImage(int size);

QIcon PianoIcon();        // 32 x 32, the main window's icon
QPixmap ProductBanner();  // 143 x 25: the product name in blackletter
QPixmap ExitSign();       // 32 x 32: an EXIT sign with an arrow
QIcon PageIcon();         // 32 x 32: a written page with a blue signature

// A 32 x 32 white hand with a black outline, index finger pointing straight
// up with its tip at `fingertip`, and a monogram on the back of the hand.
QCursor PointingHandCursor(QPoint fingertip, QPoint hotSpot);
// The pictures' pointer: the hand with its hot spot at the top-left corner.
QCursor PointingHand();
// The pointer of a drag over the keys: an eighth note, hot spot on its head.
QCursor EighthNoteCursor();

}  // namespace klavion::widgets
