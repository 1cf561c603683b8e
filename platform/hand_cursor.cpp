/*
 * Draws the cursor at run time as one vector outline, in coordinates moved so that the index
 * finger's tip lands on the requested pixel.
 */
#include "platform/hand_cursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace klavion::platform {

QCursor PointingHandCursor(QPoint fingertip, QPoint hotSpot)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The finger's rectangle spans x 1 to 6 from y 0, so its tip is at (3.5, 0) before the shift.
    p.translate(fingertip.x() - 3.5, fingertip.y());
    QPainterPath hand;
    hand.addRoundedRect(QRectF(1, 0, 5, 14), 2.5, 2.5);  // index finger
    hand.addRoundedRect(QRectF(5, 7, 4.5, 8), 2, 2);      // folded fingers
    hand.addRoundedRect(QRectF(9, 8, 4.5, 7), 2, 2);
    hand.addRoundedRect(QRectF(13, 9, 4, 7), 2, 2);
    hand.addRoundedRect(QRectF(1, 9, 16, 14), 4, 4);      // back of the hand
    hand.addRoundedRect(QRectF(-3, 12, 6, 4), 2, 2);      // thumb
    // Merges the overlapping shapes into one outline; otherwise the pen would also draw their
    // edges inside the hand.
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    QFont font("DejaVu Sans");
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(4, 14, 10, 8), Qt::AlignCenter, "K");
    p.end();
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace klavion::platform
