#pragma once
// A picture control that reports a click: the button pressed and released
// over it.
#include <QLabel>
#include <QMouseEvent>

namespace klavion::widgets {

class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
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
};

}  // namespace klavion::widgets
