/*
 * Watches a widget through an event filter until its first paint event, then queues the callback
 * and removes itself.
 */
#include "frontends/qt/mainwindow/first_frame.h"

#include <QEvent>
#include <QTimer>

namespace klavion::mainwindow {

namespace {

class FirstPaintWatch final : public QObject {
public:
    // The widget owns the watch: if it is destroyed unpainted, the watch goes too and `then` never
    // runs.
    FirstPaintWatch(QWidget& widget, std::function<void()> then) : QObject(&widget), then_(std::move(then))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at once, since a second paint would find `then_` already moved away.
            watched->removeEventFilter(this);
            // Queued, so that it runs once this paint is on the screen.
            QTimer::singleShot(0, watched, std::move(then_));
            // Not a plain delete, as this object's own eventFilter is still running.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void AfterFirstFrame(QWidget& widget, std::function<void()> then)
{
    new FirstPaintWatch(widget, std::move(then));
}

}  // namespace klavion::mainwindow
