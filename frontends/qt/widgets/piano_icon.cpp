#include "frontends/qt/widgets/drawings.h"

#include <QPainter>

namespace klavion::widgets {

QImage PianoIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn on a 32-unit grid, so every size shows the same picture.
    p.scale(size / 32.0, size / 32.0);
    const QRectF keys(2, 6, 27, 22);
    const qreal whiteWidth = keys.width() / 7;
    p.fillRect(keys.translated(2, 2), QColor(128, 128, 128));  // drop shadow
    p.fillRect(keys, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 1; i < 7; ++i)
        p.drawLine(QPointF(keys.left() + i * whiteWidth, keys.top()), QPointF(keys.left() + i * whiteWidth, keys.bottom()));
    p.drawRect(keys.adjusted(0.5, 0.5, -0.5, -0.5));
    // Black keys in the 2 + 3 grouping: after the 1st, 2nd, 4th, 5th and 6th white key.
    for (int after : {1, 2, 4, 5, 6})
        p.fillRect(QRectF(keys.left() + after * whiteWidth - 1.3, keys.top(), 2.6, 13), Qt::black);
    return image;
}

}  // namespace klavion::widgets
