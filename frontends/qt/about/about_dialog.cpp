/*
 * Builds a fixed-size modal dialog from a table of placed texts, paints its bands and edges behind
 * them, and turns raw mouse events into link actions. The constructor makes the widgets first,
 * then connects the link logic to their fonts, then fills in what is known only at run time. One
 * event filter serves the dialog and its elements: it works out which element lies under the
 * pointer and tells links_, which answers through a callback that underlines the label. Placement
 * may happen twice, as the size of the window's frame can be unknown at first.
 */
#include "frontends/qt/about/about_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/design/about_layout.h"
#include "app/design/design_fonts.h"
#include "app/version_line.h"
#include "frontends/qt/widgets/accessibility.h"
#include "frontends/qt/widgets/drawings.h"
#include "frontends/qt/widgets/fonts.h"
#include "frontends/qt/widgets/placed_label.h"
#include "frontends/qt/widgets/twips.h"

namespace klavion::about {

using widgets::DesignFont;
using widgets::LabelSize;
using widgets::PlaceLabel;
using widgets::ToPixels;
using widgets::TwipsRect;

namespace {

namespace layout = app::about;

const QColor LinkBlue(0, 0, 255);


}  // namespace

AboutDialog::AboutDialog(app::Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      boxes_(this), links_(shell, boxes_)
{
    setWindowTitle(QString::fromStdString(app::AboutTitle()));
    setWindowIcon(widgets::PageIcon());
    setFixedSize(ToPixels(layout::ClientWidth), ToPixels(layout::ClientHeight));
    setFont(DesignFont(app::fonts::AboutDialog));
    // The texts are drawn in fixed colours (black, blue, white),
    // so the background is pinned to the style's light palette too: under a
    // dark theme it would otherwise turn dark behind black text.
    QPalette palette = style()->standardPalette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    // Set before Build(), which reads the window text colour from this palette.
    setPalette(palette);
    setAutoFillBackground(true);
    Build();
    // The callback indexes lblWeb_, so the labels must exist by now. It changes a copy of the
    // label's own font, which keeps the family and size.
    links_.SetUnderlineChanged([this](int index, bool underlined) {
        QFont font = lblWeb_[index]->font();
        font.setUnderline(underlined);
        lblWeb_[index]->setFont(font);
    });
    Load();
}

void AboutDialog::Build()
{
    const QColor windowText = palette().color(QPalette::WindowText);
    const auto colour = [&](layout::Colour c) {
        switch (c) {
        case layout::Colour::WindowText:
            return windowText;
        case layout::Colour::White:
            return QColor(Qt::white);
        case layout::Colour::LinkBlue:
            return LinkBlue;
        case layout::Colour::Black:
            break;
        }
        return QColor(0, 0, 0);
    };

    // Made back to front: later siblings are drawn over earlier ones.
    for (std::size_t index = 0; index < std::size(layout::Texts); ++index) {
        const layout::TextPlace& place = layout::Texts[index];
        QLabel* label = PlaceLabel(this, place.text, place.box, DesignFont(place.font),
                                   place.centred ? Qt::AlignHCenter : Qt::AlignLeft,
                                   place.sizing == layout::Sizing::FitText ? LabelSize::FitText : LabelSize::Fixed,
                                   colour(place.colour));
        if (place.sizing == layout::Sizing::Wrapped)
            label->setWordWrap(true);
        // Kept under the same index as in layout::Texts; WidgetOf() looks labels up by it.
        texts_[index] = label;
        switch (place.role) {
        case layout::Role::Version:
            lblApp_ = label;
            // Made inside the loop because creation order is stacking order: the picture lies over
            // the version text and the texts before it, and under those that follow.
            img1_ = new QLabel(this);
            img1_->setGeometry(TwipsRect(layout::Page));
            break;
        case layout::Role::Link:
            label->setCursor(widgets::PointingHandCursor({12, 5}, {12, 5}, devicePixelRatioF()));
            label->setAccessibleName(place.text);
            widgets::MarkAsLink(label);
            lblWeb_[place.link] = label;
            break;
        case layout::Role::Plain:
            break;
        }
    }

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setFont(DesignFont(app::fonts::Button));
    cmdOK_->setGeometry(TwipsRect(layout::OkButton));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    cmdOK_->setFocus();
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Every element reports the pointer; app::SpotUnder says which one it
    // meets.
    for (const app::AboutElement& element : app::AboutElements) {
        QWidget* widget = WidgetOf(element);
        // Without tracking, a widget gets move events only while a button is held, and hovering
        // over a link would go unnoticed.
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    // The dialog watches itself as well, for the pointer in the gaps between elements.
    setMouseTracking(true);
    installEventFilter(this);
}

// Needs the widgets Build() makes, so it is called only once they all exist. A text index outside
// the table throws.
QWidget* AboutDialog::WidgetOf(const app::AboutElement& element) const
{
    switch (element.kind) {
    case app::AboutElement::Kind::Page:
        return img1_;
    case app::AboutElement::Kind::OkButton:
        return cmdOK_;
    case app::AboutElement::Kind::Text:
        break;
    }
    return texts_.at(element.text);
}

// Runs after Build(), since it fills the picture and the version label made there.
void AboutDialog::Load()
{
    Centre();

    // Taken from the window icon the constructor set, so this has to come before the icon is
    // cleared below.
    img1_->setPixmap(windowIcon().pixmap(32, 32));
    lblApp_->setText(QString::fromStdString(app::VersionLine(app::ThisProgram())));
    // The label was sized for the table's text; without this a longer version line would be cut
    // off.
    lblApp_->resize(lblApp_->sizeHint());
    setWindowIcon(QIcon());
}

void AboutDialog::Centre()
{
    // Centred on the screen by its outer size, wherever the main window
    // stands. Until the window system has framed the dialog its frame is
    // unknown; the main window's frame stands in for it, and the first move
    // after the real frame is known corrects any difference.
    const QRect screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->geometry();
    QSize outer = frameGeometry().size();
    // A frame as large as the client area means that no frame is known yet. A hidden main window
    // is not asked, as its own frame may be just as unknown.
    if (outer == size() && parentWidget() != nullptr && parentWidget()->isVisible())
        outer += parentWidget()->frameGeometry().size() - parentWidget()->size();
    // The screen's origin is added so that this works on a second monitor: with a screen 1920 wide
    // starting at x 1920 and an outer width of 400, x is 1920 + 760 = 2680.
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
}

void AboutDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Acts once, at the first move with a real frame, so that later drags by the user are not
    // undone. The flag is set before Centre(), whose own move can bring control back here.
    if (!centredOnFrame_ && isVisible() && frameGeometry().size() != size()) {
        centredOnFrame_ = true;
        Centre();
    }
}

// Only observes: it returns false on every path, so the OK button and the labels still get their
// events.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr ||
        (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the watched widget, while geometry() of the elements is relative
    // to the dialog: (3, 2) in a label at (40, 60) becomes (43, 62).
    const QPoint at = widget->mapTo(this, mouse->position().toPoint());
    // The watched widget is not taken as the answer: while a button is held, events keep going to
    // the widget that was pressed, even with the pointer elsewhere.
    const app::PointerSpot spot =
        app::SpotUnder([&](const app::AboutElement& element) { return WidgetOf(element)->geometry().contains(at); });
    // Means something for presses and releases only; a move event carries no button of its own.
    const bool left = mouse->button() == Qt::LeftButton;
    switch (type) {
    case QEvent::MouseMove:
        links_.MouseOver(spot);
        break;
    case QEvent::MouseButtonPress:
        links_.ButtonDown(spot, left);
        break;
    case QEvent::MouseButtonRelease:
        links_.ButtonUp(spot, left);
        break;
    default:
        break;
    }
    return false;
}

// Paints the background only; the child widgets draw themselves on top afterwards. Colours come
// from the palette pinned in the constructor.
void AboutDialog::paintEvent(QPaintEvent*)
{
    // Back to front: the left band, its edge line, the bottom band and the
    // etched line along its top.
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    p.fillRect(TwipsRect(layout::LeftBand), face);
    p.setPen(shadow);
    p.drawLine(ToPixels(layout::LeftEdge), ToPixels(layout::BottomEdge), ToPixels(layout::LeftEdge),
               ToPixels(layout::EdgeTop));
    p.fillRect(TwipsRect(layout::BottomBand), face);
    p.setPen(highlight);
    // The layout counts in twips, 15 to a pixel, so the light line runs directly under the dark
    // one and the pair looks etched.
    const int highlightEdge = layout::BottomEdge + 15;  // a pixel below
    p.drawLine(ToPixels(layout::EdgeLeft), ToPixels(highlightEdge), ToPixels(layout::EdgeRight),
               ToPixels(highlightEdge));
    p.setPen(shadow);
    p.drawLine(ToPixels(layout::EdgeLeft), ToPixels(layout::BottomEdge), ToPixels(layout::EdgeRight),
               ToPixels(layout::BottomEdge));
}

void AboutDialog::changeEvent(QEvent* event)
{
    // The event comes both on gaining and on losing activation; only the gain counts. Override
    // cursors form a stack for the whole application and each restore removes one, hence the loop
    // until none is left.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
    QDialog::changeEvent(event);
}

// Returns only when the dialog has been closed, so `shell` need only last for the call. OK and the
// close button are treated alike, as the result is not used.
void OpenAboutDialog(app::Shell& shell, QWidget* parent)
{
    AboutDialog dialog(shell, parent);
    dialog.exec();
}

}  // namespace klavion::about
