#include "frontends/qt/widgets/panel3d.h"

#include <QAccessible>
#include <QPainter>

namespace klavion::widgets {

namespace {

constexpr int BevelWidth = 2;  // pixels

// Highlight on the top and left edges, shadow on the bottom and right for a
// raised bevel; the other way round for an inset one. The shadow is two
// shades deep so that a raised white key stands clearly apart from a flat one.
void DrawBevel(QPainter& painter, const QRect& rect, bool raised, const QColor& face)
{
    const bool dark = face.lightness() < 60;
    const QColor highlight[BevelWidth] = {dark ? QColor(112, 112, 112) : QColor(255, 255, 255),
                                          dark ? QColor(72, 72, 72) : QColor(236, 236, 236)};
    const QColor shadow[BevelWidth] = {dark ? QColor(0, 0, 0) : QColor(64, 64, 64),
                                       dark ? QColor(24, 24, 24) : QColor(160, 160, 160)};
    for (int i = 0; i < BevelWidth; ++i) {
        const QRect r = rect.adjusted(i, i, -i - 1, -i - 1);
        painter.setPen(raised ? highlight[i] : shadow[i]);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(raised ? shadow[i] : highlight[i]);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

}  // namespace

Panel3D::Panel3D(QWidget* parent) : QWidget(parent) {}

void Panel3D::setBevelOuter(Bevel bevel)
{
    if (bevel_ == bevel)
        return;
    const bool wasFlat = bevel_ == Bevel::None;
    bevel_ = bevel;
    // Drawn at once: a key looks pressed before the next event is handled.
    repaint();
    if (QAccessible::isActive() && wasFlat != (bevel == Bevel::None)) {
        QAccessible::State changed;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Panel3D::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void Panel3D::setCaptionAtBottom(bool atBottom)
{
    captionAtBottom_ = atBottom;
    update();
}

void Panel3D::setBackColor(const QColor& color)
{
    back_ = color;
    update();
}

void Panel3D::setForeColor(const QColor& color)
{
    fore_ = color;
    update();
}

void Panel3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    if (bevel_ != Bevel::None)
        DrawBevel(painter, rect(), bevel_ == Bevel::Raised, back_);
    if (!caption_.isEmpty()) {
        painter.setPen(fore_);
        painter.setFont(font());
        const QRect inner = rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
        const int flags = captionAtBottom_ ? Qt::AlignHCenter | Qt::AlignBottom : Qt::AlignCenter;
        painter.drawText(inner, flags, caption_);
    }
}

Frame3D::Frame3D(QWidget* parent) : QWidget(parent) {}

void Frame3D::paintEvent(QPaintEvent*)
{
    // An etched line: a dark rectangle with a light one a pixel inside.
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -2, -2);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(r);
    painter.setPen(Qt::white);
    painter.drawRect(r.translated(1, 1));
}

}  // namespace klavion::widgets
