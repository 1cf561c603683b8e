#include "mainwindow/piano_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "mainwindow/exit_sequence.h"
#include "mainwindow/pictures.h"
#include "mainwindow/scroll_bar_binding.h"
#include "mainwindow/startup_sequence.h"
#include "platform/font_substitutes.h"
#include "platform/horizontal_scroll_bar.h"
#include "platform/key_preview.h"
#include "platform/panel3d.h"
#include "platform/picture_box.h"
#include "platform/twips.h"

namespace klavion::mainwindow {

using platform::ToPixels;
using platform::TwipsRect;

namespace {

constexpr int ClientWidth = 8670;   // twips
constexpr int ClientHeight = 1935;
constexpr int CreatedLeft = 1365;   // client area's corner when created
constexpr int CreatedTop = 2160;

QFont WindowFont(bool bold)
{
    return platform::DesignFont("MS Sans Serif", 8.25, bold);
}

// A label at its place in twips; auto-size labels grow to fit their text.
QLabel* PlaceLabel(QWidget* parent, const QString& text, QRect twips, Qt::Alignment align, bool bold,
                   bool autoSize)
{
    auto* label = new QLabel(text, parent);
    label->setFont(WindowFont(bold));
    label->setAlignment(align | Qt::AlignTop);
    label->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (autoSize && label->sizeHint().width() > label->width())
        label->resize(label->sizeHint().width(), label->height());
    return label;
}

QScrollBar* PlaceBar(QWidget* parent, QRect twips)
{
    auto* bar = new platform::HorizontalScrollBar(parent);
    bar->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return bar;
}

}  // namespace

PianoWindow::PianoWindow(midi::MidiEngine& engine, platform::SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      engine_(engine), settings_(settings)
{
    setFont(WindowFont(true));
    setWindowTitle(midi::InitialCaption);
    setWindowIcon(PianoIcon());
    setFixedSize(ToPixels(ClientWidth), ToPixels(ClientHeight));
    move(ToPixels(CreatedLeft), ToPixels(CreatedTop));

    BuildControlStrip();
    BuildPictures();

    BuildKeyboard();

    engine_.controls.SetView(this);
}

void PianoWindow::BuildControlStrip()
{
    auto* frame = new platform::Frame3D(this);
    frame->setGeometry(TwipsRect(45, -45, 5745, 645));

    midi::ChannelControls& controls = engine_.controls;
    channelBar_ = PlaceBar(frame, {75, 330, 1335, 240});
    octaveBar_ = PlaceBar(frame, {1515, 330, 795, 240});
    volumeBar_ = PlaceBar(frame, {2430, 330, 1050, 240});
    panBar_ = PlaceBar(frame, {3585, 330, 735, 240});
    patchBar_ = PlaceBar(frame, {4440, 330, 1185, 240});
    BindScrollBar(channelBar_, controls.HScrollMIDIChannel);
    BindScrollBar(octaveBar_, controls.HScrollOctave);
    BindScrollBar(volumeBar_, controls.HScrollVolume);
    BindScrollBar(panBar_, controls.HScrollPan);
    BindScrollBar(patchBar_, controls.HScrollPatch);
    setTabOrder(channelBar_, volumeBar_);
    setTabOrder(volumeBar_, octaveBar_);
    setTabOrder(octaveBar_, patchBar_);
    setTabOrder(patchBar_, panBar_);

    const auto right = Qt::AlignRight;
    PlaceLabel(frame, "MIDI Channel:", {90, 120, 1020, 195}, right, false, true);
    channelLabel_ = PlaceLabel(frame, "1", {1155, 120, 285, 225}, right, true, false);
    PlaceLabel(frame, "Octave:", {1530, 120, 570, 195}, right, false, true);
    octaveLabel_ = PlaceLabel(frame, "1", {2100, 120, 240, 225}, right, true, false);
    PlaceLabel(frame, "Volume:", {2445, 120, 570, 195}, right, false, true);
    volumeLabel_ = PlaceLabel(frame, "100", {3030, 120, 465, 225}, right, true, false);
    PlaceLabel(frame, "L Pan R", {3600, 120, 735, 195}, Qt::AlignHCenter, true, true);
    PlaceLabel(frame, "Instrument", {4455, 120, 735, 195}, Qt::AlignLeft, false, true);
    instrumentNumber_ = PlaceLabel(frame, "1", {5280, 120, 375, 195}, right, true, false);
}

void PianoWindow::BuildPictures()
{
    auto* banner = new platform::PictureBox(this);
    banner->setObjectName("Image2");
    banner->setPixmap(ProductBanner());
    banner->setFrameStyle(QFrame::Box | QFrame::Plain);
    banner->setLineWidth(2);
    banner->setGeometry(TwipsRect(5850, 90, 2205, 435));
    banner->setCursor(PointingHand());
    connect(banner, &platform::PictureBox::clicked, this, &PianoWindow::bannerClicked);

    auto* exitPicture = new platform::PictureBox(this);
    exitPicture->setObjectName("Image1");
    exitPicture->setPixmap(ExitSign());
    exitPicture->setGeometry(TwipsRect(8115, 60, 480, 480));
    exitPicture->setCursor(PointingHand());
    connect(exitPicture, &platform::PictureBox::clicked, this, &PianoWindow::Exit);
}

void PianoWindow::BuildKeyboard()
{
    keyboardPanel_ = new keyboard::KeyboardPanel(this);
    keyboardPanel_->setGeometry(TwipsRect(30, 615, keyboard::PanelWidth, keyboard::PanelHeight));
    notes_ = std::make_unique<keyboard::NoteEngine>(engine_.port, engine_.state, *keyboardPanel_);
    input_ = std::make_unique<keyboard::InputMapping>(*notes_);
    connect(keyboardPanel_, &keyboard::KeyboardPanel::dragOver, this, [this](int key) { input_->DragOver(key); });
    connect(keyboardPanel_, &keyboard::KeyboardPanel::dragDrop, this, [this](int) { input_->DragDrop(); });

    auto* preview = new platform::KeyPreview(this);
    connect(preview, &platform::KeyPreview::keyDown, this,
            [this](int keyCode, int modifiers) { input_->KeyDown(keyCode, modifiers); });
    connect(preview, &platform::KeyPreview::keyUp, this, [this](int, int) { input_->KeyUp(); });
}

void PianoWindow::Load()
{
    RunStartup(*this, settings_, engine_);
    channelBar_->setFocus();
}

void PianoWindow::Exit()
{
    if (!ended_)
        RunExit(*this, settings_, engine_.port);
}

void PianoWindow::closeEvent(QCloseEvent* event)
{
    Exit();
    event->accept();
}

void PianoWindow::changeEvent(QEvent* event)
{
    // The window has a fixed size: it never stays maximized.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && input_)
        input_->WindowDeactivated();
    QWidget::changeEvent(event);
}

void PianoWindow::SetBusyPointer(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

float PianoWindow::Top() const { return static_cast<float>(platform::ToTwips(pos().y())); }
float PianoWindow::Left() const { return static_cast<float>(platform::ToTwips(pos().x())); }

void PianoWindow::SetTop(float twips)
{
    move(pos().x(), qRound(twips / platform::TwipsPerPixel));
}

void PianoWindow::SetLeft(float twips)
{
    move(qRound(twips / platform::TwipsPerPixel), pos().y());
}

float PianoWindow::ScreenWidth() const
{
    return static_cast<float>(platform::ToTwips(QGuiApplication::primaryScreen()->geometry().width()));
}

float PianoWindow::ScreenHeight() const
{
    return static_cast<float>(platform::ToTwips(QGuiApplication::primaryScreen()->geometry().height()));
}

bool PianoWindow::IsNormalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void PianoWindow::EndProgram()
{
    ended_ = true;
    QCoreApplication::exit(0);
}

void PianoWindow::ShowChannelLabel(const std::string& text) { channelLabel_->setText(QString::fromStdString(text)); }
void PianoWindow::ShowOctaveLabel(const std::string& text) { octaveLabel_->setText(QString::fromStdString(text)); }
void PianoWindow::ShowVolumeLabel(const std::string& text) { volumeLabel_->setText(QString::fromStdString(text)); }

void PianoWindow::ShowInstrumentNumber(const std::string& text)
{
    instrumentNumber_->setText(QString::fromStdString(text));
}

void PianoWindow::ShowCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

}  // namespace klavion::mainwindow
