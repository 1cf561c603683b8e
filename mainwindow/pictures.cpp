/*
 * Paints the window's pictures afresh on every call and returns them by value, keeping no state.
 * The banner and the sign are drawn with QPainter on pixmaps of fixed size; the icon and the
 * cursor wrap what PianoIconImage and PointingHandCursor supply. Pixmaps need a running
 * QGuiApplication.
 */
#include "mainwindow/pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "mainwindow/piano_icon.h"
#include "platform/hand_cursor.h"

namespace klavion::mainwindow {

namespace {

QPixmap Transparent(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QIcon PianoIcon()
{
    return QIcon(QPixmap::fromImage(PianoIconImage(32)));
}

QPixmap ProductBanner()
{
    QPixmap pixmap(143, 25);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("Blankenburg_UNZ1A");
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(19);
    QPainterPath path;
    path.addText(0, 0, font, "Klavion Synthesizer");
    const QRectF bounds = path.boundingRect();
    // Narrows the text to 137 pixels but never enlarges it: 200 wide gives 0.685, 100 wide stays
    // at 1.
    const qreal scale = std::min(1.0, 137.0 / bounds.width());
    // The baseline was laid at y = 0, so bounds.top() is negative and subtracting it moves the
    // text down into the pixmap. With height 20, top -15 and scale 1 the baseline lands at 2.5 +
    // 15 = 17.5.
    p.translate((143 - bounds.width() * scale) / 2 - bounds.left() * scale,
                (25 - bounds.height() * scale) / 2 - bounds.top() * scale);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(230, 200, 120), 1.2));  // light golden outline
    p.setBrush(QColor(150, 20, 20));              // dark red
    p.drawPath(path);
    return pixmap;
}

QPixmap ExitSign()
{
    QPixmap pixmap = Transparent(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    p.setPen(QPen(Qt::black, 3));
    // A pen 3 wide centred on 2.5 covers 1 to 4, which leaves a white rim of one pixel.
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(9);
    p.setFont(font);
    p.drawText(QRect(4, 4, 24, 12), Qt::AlignCenter, "EXIT");
    // Arrow up and to the right.
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9, 26), QPointF(20, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(24, 16), QPointF(15, 16.5), QPointF(21, 24)}));
    return pixmap;
}

QCursor PointingHand()
{
    return platform::PointingHandCursor({3, 0}, {0, 0});
}

}  // namespace klavion::mainwindow
