#pragma once
// The black keyboard panel with its 60 key panels. It draws the keys and
// feeds the left button's press, moves and release to the drag gesture
// (core/keyboard/drag_gesture.h), which says what the signals report.
#include <array>
#include <optional>

#include <QCursor>

#include "core/keyboard/drag_gesture.h"
#include "core/keyboard/key_layout.h"
#include "frontends/qt/widgets/panel3d.h"

namespace klavion::widgets {

class KeyboardPanel : public Panel3D {
    Q_OBJECT
public:
    explicit KeyboardPanel(QWidget* parent = nullptr);

    Panel3D* PanelWhite(int key) const { return keys_.at(key - keyboard::FirstKey); }
    // Draws `key` (5..64) flat while pressed, raised otherwise; at once, so a
    // key looks pressed before the next event is handled.
    void SetKeyPressed(int key, bool pressed);
    // Gives `key` (5..64) the face of a note sounding from the MIDI input
    // while lit, apart from its being pressed by the user; screen readers
    // hear a lit key as pressed.
    void SetKeyLit(int key, bool lit);
    // Names each key for screen readers by the note it sounds with this
    // transposition (semitones).
    void SetTransposition(int semitones);
    // Ends a drag without a drop: the button's release will go elsewhere (a
    // menu or dialog took the pointer).
    void EndDrag();

signals:
    void dragOver(int key);
    void dragDrop();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The key under a point of this panel, or NoKey.
    int KeyUnder(QPointF position) const;
    // The eighth note shown while dragging.
    const QCursor& DragCursor();

    std::array<Panel3D*, keyboard::KeyCount> keys_{};
    // Drawn when the mouse first comes over the keys, not while the window
    // starts, and at the latest when a drag begins.
    std::optional<QCursor> dragCursor_;
    keyboard::DragGesture drag_;
};

}  // namespace klavion::widgets
