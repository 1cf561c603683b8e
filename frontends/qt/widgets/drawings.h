#pragma once
// The program's own drawings: pictures, icons and mouse pointers, each drawn
// at its stored size in logical pixels. `dpr` is the screen's device pixel
// ratio: at 1.5 or 2 the drawing is made with that many more pixels, sharp,
// rather than scaled up afterwards.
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

// 32 x 32 (and 64 x 64 for dense screens), the main window's icon, as stored
// at build time (see below).
QIcon PianoIcon();
QPixmap ProductBanner(qreal dpr = 1);  // 143 x 25: the product name in blackletter
QPixmap ExitSign(qreal dpr = 1);       // 32 x 32: an EXIT sign with an arrow
// The banner and the exit sign as drawn at build time (for screens
// of ratio 1 and 2), read from the program's resources: the window shows them
// on its first frame, and drawing them (outlines of blackletter glyphs) costs
// more than the rest of the window's start. Other ratios draw them.
QPixmap StoredProductBanner(qreal dpr);
QPixmap StoredExitSign(qreal dpr);
// What the build tool stores for `image`.
QByteArray StoredPictureBytes(const QImage& image);
QIcon PageIcon();         // 32 x 32 (and 64 x 64): a written page with a blue signature

// A 32 x 32 white hand with a black outline, index finger pointing straight
// up with its tip at `fingertip`, and a monogram on the back of the hand.
QCursor PointingHandCursor(QPoint fingertip, QPoint hotSpot, qreal dpr = 1);
// The pictures' pointer: the hand with its hot spot at the top-left corner.
QCursor PointingHand(qreal dpr = 1);
// The pointer of a drag over the keys: an eighth note, hot spot on its head.
QCursor EighthNoteCursor(qreal dpr = 1);

// An empty picture of `width` x `height` logical pixels at `dpr`, filled with
// `fill`, for a QPainter to draw on in logical pixels.
QPixmap Canvas(int width, int height, qreal dpr, const QColor& fill);

}  // namespace klavion::widgets
