/*
 * Sees the application's events through one filter and turns key events meant for one window into
 * calls to its handlers. PreviewKey decides whether an event counts and translates it; the filter
 * then picks the handler. Events are only watched, never swallowed, so the focused control still
 * gets its keys.
 */
#include "frontends/qt/mainwindow/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "frontends/qt/desktop/key_places.h"
#include "core/keyboard/letter_table.h"

namespace klavion::mainwindow {

namespace {

// Other modifiers, such as Meta or the keypad's, are dropped, so they don't upset the exact
// comparison for Shift+F10.
int ModifierState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? keyboard::ShiftState : 0) |
           (modifiers & Qt::ControlModifier ? keyboard::CtrlState : 0) |
           (modifiers & Qt::AltModifier ? keyboard::AltState : 0);
}

}  // namespace

// Codes up to 0xFF are Latin-1 and those above 0xFFFF include Qt's special keys, such as F10; both
// pass unchanged. The Russian Ф (0x0424) lies between and becomes A, the US letter at its place.
// When the place has no US letter, the lookup gives 0 and Qt's code stands.
int LayoutKeyCode(int qtKey, std::uint32_t nativeScanCode)
{
    // Letters of other scripts arrive as their Unicode character.
    const bool otherScript = qtKey > 0xFF && qtKey <= 0xFFFF && QChar(qtKey).isLetter() &&
                             QChar(qtKey).script() != QChar::Script_Latin;
    if (otherScript) {
        if (const int letter = desktop::UsLetterAt(nativeScanCode))
            return letter;
    }
    return qtKey;
}

std::optional<PreviewedKey> PreviewKey(const QObject* watched, const QEvent* event, const QWidget* window)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return std::nullopt;
    // A key event travels from the focused control up to its window, past
    // the filter once for each; it counts at its first stop only.
    QWidget* focus = QApplication::focusWidget();
    // With no focused control, the active window itself is the first stop.
    const QWidget* firstReceiver = focus != nullptr ? focus : QApplication::activeWindow();
    if (firstReceiver == nullptr || watched != static_cast<const QObject*>(firstReceiver) ||
        firstReceiver->window() != window)
        return std::nullopt;

    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    // Repeated presses do go through, as `down`.
    if (!down && key->isAutoRepeat())
        return std::nullopt;
    return PreviewedKey{down, LayoutKeyCode(key->key(), key->nativeScanCode()), ModifierState(key->modifiers())};
}

KeyPreviewFilter::KeyPreviewFilter(QWidget* window, Handlers handlers)
    : window_(window), handlers_(std::move(handlers))
{
    qApp->installEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this to a window when a modal one blocks it. The Show test below also catches
    // popups, which don't block.
    if (event->type() == QEvent::WindowBlocked && watched == window_)
        handlers_.letGo();
    if (event->type() == QEvent::Show && watched != window_ && watched->isWidgetType()) {
        const auto* shown = static_cast<const QWidget*>(watched);
        if (shown->isWindow() && (shown->windowType() == Qt::Popup || shown->isModal()))
            handlers_.letGo();
    }
    if (const auto key = PreviewKey(watched, event, window_)) {
        // The modifiers must match exactly: Ctrl+Shift+F10 plays as an ordinary key. When the menu
        // takes the key, keyDown is skipped.
        const bool shiftF10 = key->keyCode == Qt::Key_F10 && key->modifiers == keyboard::ShiftState;
        if (key->down && shiftF10 && handlers_.menuKey())
            return false;
        if (key->down)
            handlers_.keyDown(key->keyCode, key->modifiers);
        else
            handlers_.keyUp();
    }
    return false;
}

}  // namespace klavion::mainwindow
