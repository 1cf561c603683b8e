#include "platform/key_preview.h"

#include <QApplication>
#include <QKeyEvent>

namespace klavion::platform {

namespace {

int ModifierState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

KeyPreview::KeyPreview(QWidget* window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // A key event travels from the focused control up to its window, past
    // this filter once for each; report it at its first stop only.
    QWidget* focus = QApplication::focusWidget();
    QWidget* firstReceiver = focus != nullptr ? focus : QApplication::activeWindow();
    if (watched != firstReceiver || firstReceiver == nullptr || firstReceiver->window() != window_)
        return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress)
        emit keyDown(key->key(), ModifierState(key->modifiers()));
    else if (!key->isAutoRepeat())
        emit keyUp(key->key(), ModifierState(key->modifiers()));
    return false;
}

}  // namespace klavion::platform
