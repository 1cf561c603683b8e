#include "about/about_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "about/author_texts.h"
#include "about/version_line.h"
#include "platform/font_substitutes.h"
#include "platform/hand_cursor.h"
#include "platform/twips.h"

namespace klavion::about {

using platform::ToPixels;
using platform::TwipsRect;

namespace {

constexpr int ClientWidth = 5025;  // twips
constexpr int ClientHeight = 5145;
const QColor LinkBlue(0, 0, 255);

// A written page with lines of text and a blue signature.
QIcon PageIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(5, 1, 21, 29);
    for (int y = 5; y <= 19; y += 3)
        p.drawLine(8, y, y == 19 ? 16 : 23, y);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(LinkBlue, 1.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath signature;
    signature.moveTo(9, 26);
    signature.cubicTo(11, 20, 13, 28, 15, 24);
    signature.cubicTo(17, 21, 18, 27, 23, 23);
    p.drawPath(signature);
    p.end();
    return QIcon(pixmap);
}

QLabel* PlaceLabel(QWidget* parent, const QString& text, QRect twips, const QFont& font, const QColor& color,
                   Qt::Alignment align, bool autoSize)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(align | Qt::AlignTop);
    const QRect r = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    label->setGeometry(r);
    if (autoSize)
        label->resize(label->sizeHint());
    return label;
}

}  // namespace

AboutDialog::AboutDialog(platform::Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      boxes_(this), links_(shell, boxes_)
{
    setWindowTitle(QString("   ") + AuthorName + " software");
    setWindowIcon(PageIcon());
    setFixedSize(ToPixels(ClientWidth), ToPixels(ClientHeight));
    setFont(platform::DesignFont("Tahoma", 8.25, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    setPalette(palette);
    setAutoFillBackground(true);
    Build();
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
    const QFont arial = platform::DesignFont("Arial", 8.25, false);
    const QFont nameFont = platform::DesignFont("Verdana", 11.25, true);
    const QColor black(0, 0, 0);
    const QColor windowText = palette().color(QPalette::WindowText);
    const auto left = Qt::AlignLeft, centre = Qt::AlignHCenter;

    // Created back to front: later siblings are drawn over earlier ones.
    lblApp_ = PlaceLabel(this, "Application Name and Version", {930, 120, 2475, 210},
                         platform::DesignFont("Arial", 8.25, true), windowText, left, true);
    img1_ = new QLabel(this);
    img1_->setGeometry(TwipsRect(135, 180, 480, 480));
    auto placeLink = [&](int index, QRect twips, const char* family) {
        QLabel* link = PlaceLabel(this, Links[index].caption, twips, platform::DesignFont(family, 8.25, true), LinkBlue, left, true);
        link->setCursor(platform::PointingHandCursor({12, 5}, {12, 5}));
        lblWeb_[index] = link;
    };
    placeLink(0, {1605, 3975, 2655, 195}, "Verdana");
    placeLink(1, {1650, 1335, 2670, 195}, "Tahoma");
    QLabel* created = PlaceLabel(this, "Software criado e escrito por:", {930, 465, 2145, 195}, dialogFont, black,
                                 left, true);
    QLabel* nameHighlight =
        PlaceLabel(this, AuthorName, {1755, 765, 2385, 270}, nameFont, QColor(255, 255, 255), centre, true);
    QLabel* edition =
        PlaceLabel(this, "|--- Edi\u00e7\u00e3o 2003 ---|", {2175, 1020, 1440, 195}, dialogFont, black, centre, true);
    QLabel* contact = PlaceLabel(this, "Contato:", {930, 1335, 645, 195}, dialogFont, black, left, true);
    QLabel* notice = PlaceLabel(this,
                                QString(" ") + "\n" +
                                    "  Para mais informa\u00e7\u00f5es por getileza, leia a documenta\u00e7\u00e3o do "
                                    "software. " +
                                    "\n\n" + "Gostaria de te convidar a visitar meu site:",
                                {930, 1875, 4020, 1725}, arial, black, left, false);
    notice->setWordWrap(true);
    placeLink(2, {1605, 3690, 2490, 195}, "Verdana");
    QLabel* name = PlaceLabel(this, AuthorName, {1740, 750, 2385, 270}, nameFont, black, centre, true);
    QLabel* authorship = PlaceLabel(this, AuthorshipNotice, {930, 1575, 2400, 195}, dialogFont, black, left, true);
    QLabel* more = PlaceLabel(this, "L\u00e1 h\u00e1 outros softwares de minha autoria e muito mais =)",
                              {930, 4275, 4230, 255}, arial, black, left, false);

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setFont(platform::DesignFont("MS Sans Serif", 8.25, true));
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
    setMouseTracking(true);
    installEventFilter(this);
}

void AboutDialog::Track(QWidget* widget, MoveTarget target, int link)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    mouseOrder_.emplace_back(widget, target, link);
}

void AboutDialog::Load()
{
    // Centred on the screen, wherever the main window stands.
    const QRect screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->geometry();
    const QSize outer = frameGeometry().size();
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);

    img1_->setPixmap(windowIcon().pixmap(32, 32));
    lblApp_->setText(QString::fromStdString(VersionLine(ThisProgram())));
    lblApp_->resize(lblApp_->sizeHint());
    setWindowIcon(QIcon());
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr ||
        (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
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
    p.fillRect(TwipsRect(15, 4575, 5550, 645), face);
    p.setPen(highlight);
    p.drawLine(ToPixels(-15), ToPixels(4605), ToPixels(5535), ToPixels(4605));
    p.setPen(shadow);
    p.drawLine(ToPixels(-15), ToPixels(4590), ToPixels(5535), ToPixels(4590));
}

void AboutDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
    QDialog::changeEvent(event);
}

void OpenAboutDialog(platform::Shell& shell, QWidget* parent)
{
    AboutDialog dialog(shell, parent);
    dialog.exec();
}

}  // namespace klavion::about
