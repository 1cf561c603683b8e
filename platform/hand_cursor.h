#pragma once
#include <QCursor>
#include <QPoint>

namespace klavion::platform {

// A 32 x 32 white hand with a black outline, index finger pointing straight
// up with its tip at `fingertip`, and a monogram on the back of the hand.
QCursor PointingHandCursor(QPoint fingertip, QPoint hotSpot);

}  // namespace klavion::platform
