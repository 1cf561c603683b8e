#pragma once
// Key preview for one window: every key pressed or released while the window
// is active is seen before the control with the focus gets it, and then goes
// on to that control as usual.
#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>

class QEvent;
class QWidget;

namespace klavion::mainwindow {

struct PreviewedKey {
    bool down;      // pressed (or repeated) rather than released
    int keyCode;    // the virtual-key code: a letter's is its upper-case character
    int modifiers;  // a set of keyboard::ShiftState, CtrlState and AltState
};

// The key code a key event plays: the Latin letter the layout prints on the
// key (AZERTY, QWERTZ: the printed letter, as designed); for a letter of
// another script (Russian, Greek, Hebrew, Arabic…), the letter at that place
// on a US keyboard; anything else (dead keys, symbols) as Qt reports it.
int LayoutKeyCode(int qtKey, std::uint32_t nativeScanCode);

// What `window`'s key preview makes of `event` on its way to `watched`, as
// seen by an application-wide event filter: a key event at its first stop in
// the window, or nullopt (other events, a key's later stops on its way up,
// other windows' keys, and a repeat's release, which is no real key-up).
std::optional<PreviewedKey> PreviewKey(const QObject* watched, const QEvent* event, const QWidget* window);

// The window's key preview as an application-wide event filter; it also
// sees a popup or a modal window take the keyboard and the pointer, so that
// what is held is let go before its release goes there, unheard.
class KeyPreviewFilter final : public QObject {
public:
    struct Handlers {
        std::function<void(int keyCode, int modifiers)> keyDown;
        std::function<void()> keyUp;
        // Shift+F10, as the Menu key: true when a menu will open (once this
        // key event is done with); false lets the key play.
        std::function<bool()> menuKey;
        // A popup or modal window has taken the input.
        std::function<void()> letGo;
    };

    // Watches every event of the application for `window`, which outlives
    // this, until it is destroyed.
    KeyPreviewFilter(QWidget* window, Handlers handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Handlers handlers_;
};

}  // namespace klavion::mainwindow
