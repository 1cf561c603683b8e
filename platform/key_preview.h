#pragma once
// Key preview for one window: reports every key pressed or released while
// the window is active, before the control with the focus sees it, and lets
// the key go on to that control. A repeat's release is not reported.
#include <QObject>
#include <QWidget>

namespace klavion::platform {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(QWidget* window);

signals:
    // keyCode: the virtual-key code (a letter's is its upper-case character);
    // modifiers: bits 1 Shift, 2 Ctrl, 4 Alt.
    void keyDown(int keyCode, int modifiers);
    void keyUp(int keyCode, int modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

// Asks the X server to send a held key's repeats as presses only, without a
// release before each: otherwise a repeat is told from a real release only
// by a look-ahead that can miss. Does nothing on other platforms.
void UseDetectableKeyRepeat();

}  // namespace klavion::platform
