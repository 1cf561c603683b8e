/*
 * Paints the hand and the eighth note from simple shapes on transparent canvases of 32 x 32
 * logical pixels, then makes each a cursor with its hot spot in the same units.
 */
#include "frontends/qt/widgets/drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace klavion::widgets {

QCursor PointingHandCursor(QPoint fingertip, QPoint hotSpot, qreal dpr)
{
    QPixmap pixmap = Canvas(32, 32, dpr, Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The index finger spans x 1 to 6 from y 0, so its tip is at (3.5, 0) before the shift; a
    // fingertip of (3, 0) moves the hand left by half a pixel.
    p.translate(fingertip.x() - 3.5, fingertip.y());
    QPainterPath hand;
    hand.addRoundedRect(QRectF(1, 0, 5, 14), 2.5, 2.5);  // index finger
    hand.addRoundedRect(QRectF(5, 7, 4.5, 8), 2, 2);      // folded fingers
    hand.addRoundedRect(QRectF(9, 8, 4.5, 7), 2, 2);
    hand.addRoundedRect(QRectF(13, 9, 4, 7), 2, 2);
    hand.addRoundedRect(QRectF(1, 9, 16, 14), 4, 4);      // back of the hand
    hand.addRoundedRect(QRectF(-3, 12, 6, 4), 2, 2);      // thumb
    // Merges the overlapping shapes into one outline; otherwise the pen would draw their inner
    // edges and the odd-even fill would leave holes where two overlap.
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

QCursor PointingHand(qreal dpr)
{
    return PointingHandCursor({3, 0}, {0, 0}, dpr);
}

// An eighth note: filled head at the lower left, stem up its right side and
// one flag to the right.
QCursor EighthNoteCursor(qreal dpr)
{
    QPixmap pixmap = Canvas(32, 32, dpr, Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.save();
    // The head is drawn around the origin so that it tilts about its own centre, which lands on
    // the hot spot (11, 25).
    p.translate(11, 25);
    p.rotate(-20);
    p.drawEllipse(QRectF(-6, -4, 12, 8));
    p.restore();
    p.fillRect(QRectF(15.5, 4, 2, 21), Qt::black);
    QPainterPath flag;
    flag.moveTo(17.5, 4);
    flag.cubicTo(19, 10, 26, 11, 24, 20);
    flag.cubicTo(24, 14, 20, 12, 17.5, 11);
    flag.closeSubpath();
    p.drawPath(flag);
    p.end();
    return QCursor(pixmap, 11, 25);
}

}  // namespace klavion::widgets
