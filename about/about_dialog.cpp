/*
 * Builds and runs the modal About box: the constructor fixes size, font and palette, Build()
 * creates the labels, picture and OK button, and Load() positions the window and fills in the icon
 * and version. Mouse events of the dialog and its children pass through one event filter, which
 * finds the front element under the pointer in mouseOrder_ and hands hovers and clicks to links_.
 * links_ answers through a callback that switches the underline of a label in lblWeb_. Font and
 * palette must be set before Build(), which reads both.
 */
#include "about/about_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/about_texts.h"
#include "app/version_line.h"
#include "widgets/accessibility.h"
#include "widgets/drawings.h"
#include "widgets/fonts.h"
#include "widgets/placed_label.h"
#include "widgets/twips.h"

namespace klavion::about {

using app::AuthorName;
using app::AuthorshipNotice;
using app::Links;
using app::MoveTarget;
using widgets::DesignFont;
using widgets::LabelSize;
using widgets::PlaceLabel;
using widgets::ToPixels;
using widgets::TwipsRect;

namespace {

constexpr int ClientWidth = 5025;  // twips
constexpr int ClientHeight = 5145;
const QColor LinkBlue(0, 0, 255);

}  // namespace

AboutDialog::AboutDialog(app::Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      boxes_(this), links_(shell, boxes_)
{
    setWindowTitle(QString::fromStdString(app::AboutTitle()));
    setWindowIcon(widgets::PageIcon());
    setFixedSize(ToPixels(ClientWidth), ToPixels(ClientHeight));
    setFont(DesignFont("Tahoma", 8.25, false));
    // The texts are drawn in the design's fixed colours (black, blue, white),
    // so the background is pinned to the style's light palette too: under a
    // dark theme it would otherwise turn dark behind black text.
    QPalette palette = style()->standardPalette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    setPalette(palette);
    setAutoFillBackground(true);
    Build();
    // Set after Build(), since the callback reaches into lblWeb_, which placeLink fills there.
    links_.SetUnderlineChanged([this](int index, bool underlined) {
        QFont font = lblWeb_[index]->font();
        font.setUnderline(underlined);
        lblWeb_[index]->setFont(font);
    });
    Load();
}

void AboutDialog::Build()
{
    const QFont dialogFont = font();
    const QFont arial = DesignFont("Arial", 8.25, false);
    const QFont nameFont = DesignFont("Verdana", 11.25, true);
    const QColor black(0, 0, 0);
    const QColor windowText = palette().color(QPalette::WindowText);
    const auto left = Qt::AlignLeft, centre = Qt::AlignHCenter;

    // Created back to front: later siblings are drawn over earlier ones.
    lblApp_ = PlaceLabel(this, "Application Name and Version", {930, 120, 2475, 210},
                         DesignFont("Arial", 8.25, true), left, LabelSize::FitText, windowText);
    img1_ = new QLabel(this);
    img1_->setGeometry(TwipsRect(135, 180, 480, 480));
    auto placeLink = [&](int index, QRect twips, const char* family) {
        QLabel* link = PlaceLabel(this, Links[index].caption, twips, DesignFont(family, 8.25, true), left,
                                  LabelSize::FitText, LinkBlue);
        link->setCursor(widgets::PointingHandCursor({12, 5}, {12, 5}, devicePixelRatioF()));
        link->setAccessibleName(Links[index].caption);
        widgets::MarkAsLink(link);
        lblWeb_[index] = link;
    };
    placeLink(0, {1605, 3975, 2655, 195}, "Verdana");
    placeLink(1, {1650, 1335, 2670, 195}, "Tahoma");
    QLabel* created = PlaceLabel(this, app::CreatedByText, {930, 465, 2145, 195}, dialogFont, left,
                                 LabelSize::FitText, black);
    // White twin of the black name made further down, 15 twips to its right and below; being made
    // earlier, it lies behind and shows as a thin edge.
    QLabel* nameHighlight =
        PlaceLabel(this, AuthorName, {1755, 765, 2385, 270}, nameFont, centre, LabelSize::FitText, Qt::white);
    QLabel* edition =
        PlaceLabel(this, app::EditionText, {2175, 1020, 1440, 195}, dialogFont, centre,
                   LabelSize::FitText, black);
    QLabel* contact = PlaceLabel(this, app::ContactText, {930, 1335, 645, 195}, dialogFont, left, LabelSize::FitText, black);
    QLabel* notice = PlaceLabel(this, app::NoticeText, {930, 1875, 4020, 1725}, arial, left, LabelSize::Fixed, black);
    notice->setWordWrap(true);
    placeLink(2, {1605, 3690, 2490, 195}, "Verdana");
    QLabel* name = PlaceLabel(this, AuthorName, {1740, 750, 2385, 270}, nameFont, centre, LabelSize::FitText, black);
    QLabel* authorship =
        PlaceLabel(this, AuthorshipNotice, {930, 1575, 2400, 195}, dialogFont, left, LabelSize::FitText, black);
    QLabel* more = PlaceLabel(this, app::MoreText,
                              {930, 4275, 4230, 255}, arial, left, LabelSize::Fixed, black);

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setFont(DesignFont("MS Sans Serif", 8.25, true));
    cmdOK_->setGeometry(TwipsRect(3600, 4710, 1320, 360));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    cmdOK_->setFocus();
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Front to back, as the pointer finds them.
    Track(cmdOK_, MoveTarget::Inert);
    Track(more, MoveTarget::Surface);
    Track(authorship, MoveTarget::Surface);
    Track(name, MoveTarget::Surface);
    Track(lblWeb_[2], MoveTarget::Link, 2);
    Track(notice, MoveTarget::Surface);
    Track(contact, MoveTarget::Surface);
    Track(edition, MoveTarget::Surface);
    Track(nameHighlight, MoveTarget::Surface);
    Track(created, MoveTarget::Surface);
    Track(lblWeb_[1], MoveTarget::Link, 1);
    Track(lblWeb_[0], MoveTarget::Link, 0);
    Track(img1_, MoveTarget::Inert);
    Track(lblApp_, MoveTarget::Inert);
    // Tracking on the dialog itself reports moves over bare background too; it has no entry in
    // mouseOrder_, so such moves fall through to Surface.
    setMouseTracking(true);
    installEventFilter(this);
}

// Without mouse tracking Qt sends moves only while a button is held, and hovering would go
// unnoticed. Calls append to mouseOrder_, so their order is the search order.
void AboutDialog::Track(QWidget* widget, app::MoveTarget target, int link)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    mouseOrder_.emplace_back(widget, target, link);
}

void AboutDialog::Load()
{
    Centre();

    // Takes the picture from the window icon set in the constructor, so this must come before
    // setWindowIcon(QIcon()) clears it.
    img1_->setPixmap(windowIcon().pixmap(32, 32));
    lblApp_->setText(QString::fromStdString(app::VersionLine(app::ThisProgram())));
    // The label was sized for its placeholder text, so its size has to be taken again from the
    // version line.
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
    if (outer == size() && parentWidget() != nullptr && parentWidget()->isVisible())
        outer += parentWidget()->frameGeometry().size() - parentWidget()->size();
    // The screen's own origin is added for desktops with several monitors: on a 1920 by 1080
    // screen at x = 1920, an outer size of 341 by 372 puts the corner at 1920 + 789 = 2709, 354.
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
}

void AboutDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (!centredOnFrame_ && isVisible() && frameGeometry().size() != size()) {
        // Set before Centre(), whose move() can bring another move event here; it also leaves
        // later moves by the user alone.
        centredOnFrame_ = true;
        Centre();
    }
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr ||
        (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // While a button is held Qt keeps sending events to the widget that was pressed, so the
    // position, mapped to the dialog, decides the element and not `watched`.
    const QPoint at = widget->mapTo(this, mouse->position().toPoint());
    int linkAt = -1;
    MoveTarget target = MoveTarget::Surface;
    for (const auto& [element, kind, link] : mouseOrder_) {
        if (element->geometry().contains(at)) {
            target = kind;
            linkAt = link;
            break;
        }
    }
    switch (type) {
    case QEvent::MouseMove:
        links_.MouseOver(target, linkAt);
        break;
    case QEvent::MouseButtonPress:
        pressedLink_ = mouse->button() == Qt::LeftButton ? linkAt : -1;
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && linkAt >= 0 && linkAt == pressedLink_)
            links_.Open(linkAt);
        // Ends the click. A release that a label ignores goes on to the dialog and passes this
        // filter again, and the second press of a double click comes as MouseButtonDblClick, which
        // is filtered out above; in both cases -1 keeps the link from opening twice.
        pressedLink_ = -1;
        break;
    default:
        break;
    }
    return false;
}

void AboutDialog::paintEvent(QPaintEvent*)
{
    // Back to front: the left band, its edge line, the bottom band and the
    // etched line along its top.
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    p.fillRect(TwipsRect(-60, -45, 825, 4665), face);
    p.setPen(shadow);
    p.drawLine(ToPixels(750), ToPixels(4590), ToPixels(750), ToPixels(-255));
    // Starts at 4575, above the left band's bottom at 4620, and so covers the lower end of both
    // that band and its edge line.
    p.fillRect(TwipsRect(15, 4575, 5550, 645), face);
    p.setPen(highlight);
    p.drawLine(ToPixels(-15), ToPixels(4605), ToPixels(5535), ToPixels(4605));
    p.setPen(shadow);
    p.drawLine(ToPixels(-15), ToPixels(4590), ToPixels(5535), ToPixels(4590));
}

void AboutDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Override cursors form a stack, so one restore might uncover another; the loop empties it
        // for the whole application.
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
    QDialog::changeEvent(event);
}

void OpenAboutDialog(app::Shell& shell, QWidget* parent)
{
    // Lives on the stack: exec() returns once the dialog closes, and `shell` is used by reference
    // until then.
    AboutDialog dialog(shell, parent);
    dialog.exec();
}

}  // namespace klavion::about
