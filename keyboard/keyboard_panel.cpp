#include "keyboard/keyboard_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/font_substitutes.h"
#include "platform/twips.h"

namespace klavion::keyboard {

namespace {

const QColor KeyCaptionGrey(128, 128, 128);

// An eighth note: filled head at the lower left, stem up its right side and
// one flag to the right.
QCursor EighthNoteCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.save();
    p.translate(11, 25);
    p.rotate(-20);
    p.drawEllipse(QRectF(-6, -4, 12, 8));
    p.restore();
    p.fillRect(QRectF(15.5, 4, 2, 21), Qt::black);
    QPainterPath flag;
    flag.moveTo(17.5, 4);
    flag.cubicTo(19, 10, 26, 11, 24, 20);
    flag.cubicTo(24, 14, 20, 12, 17.5, 11);
    flag.closeSubpath();
    p.drawPath(flag);
    p.end();
    return QCursor(pixmap, 11, 25);
}

}  // namespace

KeyboardPanel::KeyboardPanel(QWidget* parent) : platform::Panel3D(parent), dragCursor_(EighthNoteCursor())
{
    setBackColor(Qt::black);
    setForeColor(KeyCaptionGrey);
    const QFont keyFont = platform::DesignFont("MS Sans Serif", 8.25, true);

    // White keys first, so the black keys created after them lie in front.
    for (int pass = 0; pass < 2; ++pass) {
        const bool black = pass == 1;
        for (int key = FirstKey; key <= LastKey; ++key) {
            if (IsBlackKey(key) != black)
                continue;
            auto* panel = new platform::Panel3D(this);
            const KeyRect r = KeyGeometry(key);
            panel->setGeometry(platform::TwipsRect(r.left, r.top, r.width, r.height));
            panel->setBackColor(black ? Qt::black : Qt::white);
            panel->setForeColor(KeyCaptionGrey);
            panel->setFont(keyFont);
            panel->setCaption(QString::fromStdString(KeyCaption(key)));
            panel->setCaptionAtBottom(true);
            panel->setBevelOuter(platform::Bevel::Raised);
            // The keyboard panel follows the pointer itself, so a drag keeps
            // reporting keys after it leaves the one it began on.
            panel->setAttribute(Qt::WA_TransparentForMouseEvents);
            keys_[key - FirstKey] = panel;
        }
    }
}

void KeyboardPanel::SetKeyPressed(int key, bool pressed)
{
    if (IsKey(key))
        PanelWhite(key)->setBevelOuter(pressed ? platform::Bevel::None : platform::Bevel::Raised);
}

int KeyboardPanel::KeyUnder(QPointF position) const
{
    const QPoint p = position.toPoint();
    if (!rect().contains(p))
        return -1;
    return KeyAt(platform::ToTwips(p.x()), platform::ToTwips(p.y()));
}

void KeyboardPanel::mousePressEvent(QMouseEvent* event)
{
    const int key = KeyUnder(event->position());
    if (event->button() != Qt::LeftButton || key < 0 || dragging_)
        return;
    dragging_ = true;
    setCursor(dragCursor_);
    emit dragOver(key);  // the pressed key sounds as the drag begins
}

void KeyboardPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    if (const int key = KeyUnder(event->position()); key >= 0)
        emit dragOver(key);
}

void KeyboardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    unsetCursor();
    if (const int key = KeyUnder(event->position()); key >= 0)
        emit dragDrop(key);
}

}  // namespace klavion::keyboard
