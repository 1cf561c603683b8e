#pragma once
// A horizontal scroll bar whose keys move it the way a desktop user expects:
// Right, Down and PageDown towards the maximum, Left, Up and PageUp towards
// the minimum, Home and End to the ends. (Qt's own mapping makes PageDown
// move a horizontal bar left.)
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace klavion::widgets {

class HorizontalScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HorizontalScrollBar(QWidget* parent = nullptr) : QScrollBar(Qt::Horizontal, parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    // What its label shows is its value plus this (1 for the channel and the
    // instrument, numbered from 1); screen readers are told the same.
    int ShownOffset() const { return shownOffset_; }
    void SetShownOffset(int offset) { shownOffset_ = offset; }

protected:
    // The bar with the focus shows it, with a dotted line around it: the
    // style draws no focus of its own on a scroll bar.
    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const SliderAction action = ActionFor(event->key());
        if (action == SliderNoAction) {
            QScrollBar::keyPressEvent(event);
            return;
        }
        triggerAction(action);
        event->accept();
    }

private:
    static SliderAction ActionFor(int key)
    {
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            return SliderSingleStepAdd;
        case Qt::Key_Left:
        case Qt::Key_Up:
            return SliderSingleStepSub;
        case Qt::Key_PageDown:
            return SliderPageStepAdd;
        case Qt::Key_PageUp:
            return SliderPageStepSub;
        case Qt::Key_Home:
            return SliderToMinimum;
        case Qt::Key_End:
            return SliderToMaximum;
        default:
            return SliderNoAction;
        }
    }

    int shownOffset_ = 0;
};

}  // namespace klavion::widgets
