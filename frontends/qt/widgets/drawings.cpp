/*
 * Paints the banner, the exit sign and the page icon in logical pixels. Canvas makes the pixmap
 * for each and carries the pixel ratio, so the drawing code uses the same coordinates on any
 * screen. The page is painted at two ratios and both go into one icon.
 */
#include "frontends/qt/widgets/drawings.h"

#include <QPainter>
#include <QPainterPath>


namespace klavion::widgets {

QPixmap Canvas(int width, int height, qreal dpr, const QColor& fill)
{
    // Rounded to whole pixels: 143 x 25 at 1.5 gives 215 x 38. The fill below is needed because a
    // new pixmap's contents are undefined.
    QPixmap pixmap(qRound(width * dpr), qRound(height * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(fill);
    return pixmap;
}

QPixmap ProductBanner(qreal dpr)
{
    QPixmap pixmap = Canvas(143, 25, dpr, Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("Blankenburg_UNZ1A");
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(19);
    QPainterPath path;
    path.addText(0, 0, font, "Klavion Synthesizer");
    const QRectF bounds = path.boundingRect();
    // Shrinks but never enlarges: 137 leaves 3 pixels free on either side, so a text 274 wide is
    // halved and a narrower one than 137 keeps its size.
    const qreal scale = std::min(1.0, 137.0 / bounds.width());
    // Centres the scaled text. The path starts on the baseline, so its top is negative: with top
    // -15, height 20 and scale 1, the baseline goes to 2.5 + 15 = 17.5.
    p.translate((143 - bounds.width() * scale) / 2 - bounds.left() * scale,
                (25 - bounds.height() * scale) / 2 - bounds.top() * scale);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(230, 200, 120), 1.2));  // light golden outline
    p.setBrush(QColor(150, 20, 20));              // dark red
    p.drawPath(path);
    return pixmap;
}

QPixmap ExitSign(qreal dpr)
{
    QPixmap pixmap = Canvas(32, 32, dpr, Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    p.setPen(QPen(Qt::black, 3));
    // This frame covers 1 to 31, leaving a white rim one pixel wide that sets the sign off from a
    // dark background.
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(9);
    p.setFont(font);
    p.drawText(QRect(4, 4, 24, 12), Qt::AlignCenter, "EXIT");
    // Arrow up and to the right.
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
    // The shaft runs on past the middle of the head's base, (18, 20.25), so no gap shows between
    // them.
    p.drawLine(QPointF(9, 26), QPointF(20, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(24, 16), QPointF(15, 16.5), QPointF(21, 24)}));
    return pixmap;
}

// A written page with lines of text and a blue signature.
namespace {

QPixmap PagePicture(qreal dpr)
{
    QPixmap pixmap = Canvas(32, 32, dpr, Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(5, 1, 21, 29);
    for (int y = 5; y <= 19; y += 3)
        p.drawLine(8, y, y == 19 ? 16 : 23, y);
    // Turned on only now, so that the page's straight lines stay crisp and the signature's curves
    // are smooth.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 255), 1.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath signature;
    signature.moveTo(9, 26);
    signature.cubicTo(11, 20, 13, 28, 15, 24);
    signature.cubicTo(17, 21, 18, 27, 23, 23);
    p.drawPath(signature);
    p.end();
    return pixmap;
}

}  // namespace

QIcon PageIcon()
{
    QIcon icon;
    for (qreal dpr : {1.0, 2.0})
        icon.addPixmap(PagePicture(dpr));
    return icon;
}

}  // namespace klavion::widgets
