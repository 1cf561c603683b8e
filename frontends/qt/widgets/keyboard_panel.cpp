/*
 * Builds one child panel for each key from FirstKey to LastKey and turns mouse input over them
 * into dragOver and dragDrop. The children ignore the mouse, so presses, moves and releases arrive
 * here, where the point is converted from pixels to twips, looked up as a key number and handed to
 * drag_, whose callbacks emit the signals. The panels kept in keys_ are restyled later for pressed
 * and lit keys and renamed for screen readers.
 */
#include "frontends/qt/widgets/keyboard_panel.h"

#include <QMouseEvent>

#include "app/design/lit_key_faces.h"
#include "frontends/qt/widgets/accessibility.h"
#include "frontends/qt/widgets/drawings.h"
#include "frontends/qt/widgets/fonts.h"
#include "frontends/qt/widgets/twips.h"

namespace klavion::widgets {

using keyboard::FirstKey;
using keyboard::IsBlackKey;
using keyboard::KeyRect;
using keyboard::LastKey;

namespace {

const QColor KeyCaptionGrey(128, 128, 128);
QColor Face(app::lit_keys::Colour colour) { return QColor(colour.red, colour.green, colour.blue); }
const QColor LitWhiteKey = Face(app::lit_keys::WhiteKey);
const QColor LitBlackKey = Face(app::lit_keys::BlackKey);

}  // namespace

KeyboardPanel::KeyboardPanel(QWidget* parent)
    : Panel3D(parent),
      drag_({[this](int key) { emit dragOver(key); }, [this] { emit dragDrop(); }})
{
    setBackColor(Qt::black);
    setForeColor(KeyCaptionGrey);
    // The keys take the caption font from the panel, which draws no text of
    // its own: one font set instead of sixty.
    setFont(DesignFont(app::fonts::KeyCaption));

    // White keys first, so the black keys created after them lie in front.
    for (int pass = 0; pass < 2; ++pass) {
        const bool black = pass == 1;
        for (int key = FirstKey; key <= LastKey; ++key) {
            if (IsBlackKey(key) != black)
                continue;
            auto* panel = new Panel3D(this);
            MarkAsKey(panel);
            const KeyRect r = keyboard::KeyGeometry(key);
            panel->setGeometry(TwipsRect(r.left, r.top, r.width, r.height));
            panel->setBackColor(black ? Qt::black : Qt::white);
            panel->setForeColor(KeyCaptionGrey);
            panel->setCaption(QString::fromStdString(keyboard::KeyCaption(key)));
            panel->setCaptionAtBottom(true);
            panel->setBevelOuter(Bevel::Raised);
            // The keyboard panel follows the pointer itself, so a drag keeps
            // reporting keys after it leaves the one it began on.
            panel->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Keys are numbered from FirstKey but stored from 0: with keys 5 to 64, key 5 goes to
            // slot 0 and key 64 to slot 59.
            keys_[key - FirstKey] = panel;
        }
    }
}

void KeyboardPanel::SetTransposition(int semitones)
{
    // Only the accessible names follow the transposition; the painted captions stay as the
    // constructor set them.
    for (int key = FirstKey; key <= LastKey; ++key)
        PanelWhite(key)->setAccessibleName(QString::fromStdString(keyboard::NoteName(key + semitones)));
}

void KeyboardPanel::SetKeyPressed(int key, bool pressed)
{
    // PanelWhite looks the key up with at(), which throws outside the array, so other numbers are
    // dropped here first.
    if (keyboard::IsKey(key))
        PanelWhite(key)->setBevelOuter(pressed ? Bevel::None : Bevel::Raised);
}

void KeyboardPanel::SetKeyLit(int key, bool lit)
{
    if (!keyboard::IsKey(key))
        return;
    const bool black = IsBlackKey(key);
    Panel3D* panel = PanelWhite(key);
    // Lighting changes the back colour and pressing changes the bevel, so a key can show both at
    // once and either can end first.
    panel->setBackColor(lit ? (black ? LitBlackKey : LitWhiteKey) : (black ? Qt::black : Qt::white));
    MarkKeyLit(panel, lit);
}

void KeyboardPanel::EndDrag()
{
    if (drag_.Cancel())
        unsetCursor();
}

int KeyboardPanel::KeyUnder(QPointF position) const
{
    // While a button is held Qt keeps sending moves from beyond the panel's edge; those points
    // count as no key.
    const QPoint p = position.toPoint();
    if (!rect().contains(p))
        return keyboard::NoKey;
    return keyboard::KeyAt(ToTwips(p.x()), ToTwips(p.y()));
}

const QCursor& KeyboardPanel::DragCursor()
{
    if (!dragCursor_)
        dragCursor_ = EighthNoteCursor(devicePixelRatioF());
    return *dragCursor_;
}

void KeyboardPanel::enterEvent(QEnterEvent* event)
{
    DragCursor();
    Panel3D::enterEvent(event);
}

void KeyboardPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && drag_.Press(KeyUnder(event->position())))
        setCursor(DragCursor());
}

void KeyboardPanel::mouseMoveEvent(QMouseEvent* event) { drag_.Move(KeyUnder(event->position())); }

void KeyboardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && drag_.Release(KeyUnder(event->position())))
        unsetCursor();
}

}  // namespace klavion::widgets
