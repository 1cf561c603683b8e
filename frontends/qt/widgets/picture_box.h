#pragma once
// A picture control that reports a click: the button pressed and released
// over it.
#include <QLabel>
#include <QEnterEvent>
#include <QMouseEvent>

#include "frontends/qt/widgets/drawings.h"

namespace klavion::widgets {

class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Shows the pointing hand while the mouse is over it. The cursor is drawn
    // when the mouse first comes, not while the window starts.
    void ShowPointingHand() { pointingHand_ = true; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override
    {
        if (pointingHand_ && !testAttribute(Qt::WA_SetCursor))
            setCursor(PointingHand(devicePixelRatioF()));
        QLabel::enterEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click)
            emit clicked();
    }

private:
    bool pressed_ = false;
    bool pointingHand_ = false;
};

}  // namespace klavion::widgets
