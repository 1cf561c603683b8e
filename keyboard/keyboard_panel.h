#pragma once
// The black keyboard panel with its 60 key panels. It draws the keys and
// reports the mouse gesture: a press on a key begins a drag that reports
// every key the pointer is over, and the release over a key is a drop.
// A release anywhere else ends the drag without a drop.
#include <array>

#include <QCursor>

#include "keyboard/key_layout.h"
#include "keyboard/note_engine.h"
#include "platform/panel3d.h"

namespace klavion::keyboard {

class KeyboardPanel : public platform::Panel3D, public KeyView {
    Q_OBJECT
public:
    explicit KeyboardPanel(QWidget* parent = nullptr);

    platform::Panel3D* PanelWhite(int key) const { return keys_.at(key - FirstKey); }
    void SetKeyPressed(int key, bool pressed) override;

signals:
    void dragOver(int key);
    void dragDrop(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The key under a point of this panel, or -1.
    int KeyUnder(QPointF position) const;

    std::array<platform::Panel3D*, KeyCount> keys_{};
    QCursor dragCursor_;
    bool dragging_ = false;
};

}  // namespace klavion::keyboard
