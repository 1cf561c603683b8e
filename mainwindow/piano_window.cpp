/*
 * Puts the main window together and passes events between the user, the notes and the MIDI engine.
 * The constructor builds the controls, the pictures and the keyboard, then registers the window as
 * the controls' view and as a filter on the whole application; Load then runs the start-up. Mouse
 * drags on the keyboard panel and previewed keys meet in one input mapping, which plays through
 * one note engine. Leaving by the picture or by closing the window goes through Exit, which runs
 * the exit sequence until EndProgram has set ended_. Positions are kept in twips beside the
 * rounded pixels.
 */
#include "mainwindow/piano_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "app/exit_sequence.h"
#include "app/startup_sequence.h"
#include "mainwindow/key_preview.h"
#include "mainwindow/output_menu.h"
#include "mainwindow/scroll_bar_binding.h"
#include "widgets/drawings.h"
#include "widgets/fonts.h"
#include "widgets/horizontal_scroll_bar.h"
#include "widgets/panel3d.h"
#include "widgets/picture_box.h"
#include "widgets/placed_label.h"
#include "widgets/twips.h"

namespace klavion::mainwindow {

using controls::Control;
using widgets::LabelSize;
using widgets::ToPixels;
using widgets::TwipsRect;

namespace {

constexpr int ClientWidth = 8670;   // twips
constexpr int ClientHeight = 1935;
constexpr int CreatedLeft = 1365;   // client area's corner when created
constexpr int CreatedTop = 2160;

QFont WindowFont(bool bold)
{
    return widgets::DesignFont("MS Sans Serif", 8.25, bold);
}

QLabel* PlaceLabel(QWidget* parent, const QString& text, QRect twips, Qt::Alignment align, bool bold, LabelSize size)
{
    return widgets::PlaceLabel(parent, text, twips, WindowFont(bold), align, size);
}

widgets::HorizontalScrollBar* PlaceBar(QWidget* parent, QRect twips)
{
    auto* bar = new widgets::HorizontalScrollBar(parent);
    bar->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The window's own menu stands in for the scroll bar's.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    return bar;
}

}  // namespace

// The window flags leave out the maximize button. Should the desktop enlarge the window all the
// same, changeEvent undoes it.
PianoWindow::PianoWindow(controls::MidiEngine& engine, app::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      engine_(engine), settings_(settings)
{
    setFont(WindowFont(true));
    setWindowTitle(controls::InitialCaption);
    setWindowIcon(widgets::PianoIcon());
    setFixedSize(ToPixels(ClientWidth), ToPixels(ClientHeight));
    // Created with its client area's corner there; the start-up then moves
    // the outer corner to the remembered position.
    setGeometry(ToPixels(CreatedLeft), ToPixels(CreatedTop), ToPixels(ClientWidth), ToPixels(ClientHeight));
    top_ = CreatedTop;
    left_ = CreatedLeft;

    BuildControlStrip();
    BuildPictures();

    BuildKeyboard();

    // Set only now, when the labels and the keyboard panel that ShowValue updates exist.
    engine_.controls.SetView(this);
    // Installed on the application, not on this window, because the filter must see keys meant for
    // the focused child as well as menus and dialogs being shown. Qt drops the filter by itself
    // when the window is destroyed.
    qApp->installEventFilter(this);
}

PianoWindow::~PianoWindow()
{
    // The engine lives on after the window, so it must keep neither the view nor the bindings to
    // bars that are about to be deleted. The view goes first, so that unbinding cannot report to
    // it.
    engine_.controls.SetView(nullptr);
    for (int control = 0; control < controls::ControlCount; ++control)
        UnbindScrollBar(engine_.controls.Bar(static_cast<Control>(control)));
}

// The bars have to be placed before the tab order and the captions, both of which fetch them
// through bar().
void PianoWindow::BuildControlStrip()
{
    auto* frame = new widgets::Frame3D(this);
    frame->setGeometry(TwipsRect(45, -45, 5745, 645));

    // Screen readers hear each bar by its label's name, its value as the
    // label shows it (numbered from 1 for channel and instrument).
    const auto place = [&](Control control, QRect twips, const char* name, int shownOffset) {
        widgets::HorizontalScrollBar* bar = PlaceBar(frame, twips);
        BindScrollBar(bar, engine_.controls.Bar(control));
        bar->setAccessibleName(name);
        // The offset changes only what is announced, to agree with the label: channel index 0 is
        // heard as 1.
        bar->SetShownOffset(shownOffset);
        bars_[static_cast<int>(control)] = bar;
    };
    place(Control::Channel, {75, 330, 1335, 240}, "MIDI channel", 1);
    place(Control::Octave, {1515, 330, 795, 240}, "Octave", 0);
    place(Control::Velocity, {2430, 330, 1050, 240}, "Volume", 0);
    place(Control::Pan, {3585, 330, 735, 240}, "Pan", 0);
    place(Control::Instrument, {4440, 330, 1185, 240}, "Instrument", 1);
    // The pairs form one chain: channel, volume, octave, instrument, pan. It differs from the
    // order on screen, where octave comes second and pan fourth.
    setTabOrder(bar(Control::Channel), bar(Control::Velocity));
    setTabOrder(bar(Control::Velocity), bar(Control::Octave));
    setTabOrder(bar(Control::Octave), bar(Control::Instrument));
    setTabOrder(bar(Control::Instrument), bar(Control::Pan));

    const auto right = Qt::AlignRight;
    const auto value = [&](Control control, const char* text, QRect twips, Qt::Alignment align, bool bold) {
        // Called for four of the five controls. Pan's entry stays null, and ShowValue checks for
        // that.
        valueLabels_[static_cast<int>(control)] = PlaceLabel(frame, text, twips, align, bold, LabelSize::Fixed);
    };
    // Each caption is its bar's buddy: screen readers hear them together.
    const auto caption = [&](Control control, const char* text, QRect twips, Qt::Alignment align, bool bold) {
        PlaceLabel(frame, text, twips, align, bold, LabelSize::GrowToText)->setBuddy(bar(control));
    };
    caption(Control::Channel, "MIDI Channel:", {90, 120, 1020, 195}, right, false);
    value(Control::Channel, "1", {1155, 120, 285, 225}, right, true);
    caption(Control::Octave, "Octave:", {1530, 120, 570, 195}, right, false);
    value(Control::Octave, "1", {2100, 120, 240, 225}, right, true);
    caption(Control::Velocity, "Volume:", {2445, 120, 570, 195}, right, false);
    value(Control::Velocity, "100", {3030, 120, 465, 225}, right, true);
    caption(Control::Pan, "L Pan R", {3600, 120, 735, 195}, Qt::AlignHCenter, true);
    caption(Control::Instrument, "Instrument", {4455, 120, 735, 195}, Qt::AlignLeft, false);
    value(Control::Instrument, "1", {5280, 120, 375, 195}, right, true);
}

void PianoWindow::BuildPictures()
{
    auto* banner = new widgets::PictureBox(this);
    banner->setObjectName("Image2");
    // The picture is fetched for the pixel ratio the screen has now; nothing here fetches it again
    // if the ratio changes later.
    banner->setPixmap(widgets::StoredProductBanner(devicePixelRatioF()));
    banner->setFrameStyle(QFrame::Box | QFrame::Plain);
    banner->setLineWidth(2);
    banner->setGeometry(TwipsRect(5850, 90, 2205, 435));
    banner->ShowPointingHand();
    connect(banner, &widgets::PictureBox::clicked, this, &PianoWindow::bannerClicked);
    // Kept so that eventFilter can recognize the banner when a tip is due.
    banner_ = banner;
    banner->setAccessibleName("About Klavion");

    auto* exitPicture = new widgets::PictureBox(this);
    exitPicture->setObjectName("Image1");
    exitPicture->setAccessibleName("Exit");
    exitPicture->setPixmap(widgets::StoredExitSign(devicePixelRatioF()));
    exitPicture->setGeometry(TwipsRect(8115, 60, 480, 480));
    exitPicture->ShowPointingHand();
    connect(exitPicture, &widgets::PictureBox::clicked, this, &PianoWindow::Exit);
}

// The order matters: the note engine draws on the panel, and the input mapping works on the note
// engine. As members, input_ is declared after notes_ and so is destroyed before it, while the
// panel, a child widget, goes last.
void PianoWindow::BuildKeyboard()
{
    keyboardPanel_ = new widgets::KeyboardPanel(this);
    keyboardPanel_->setGeometry(TwipsRect(30, 615, keyboard::PanelWidth, keyboard::PanelHeight));
    // Gives the panel its first transposition from the octave bar; later changes reach it through
    // ShowValue.
    keyboardPanel_->SetTransposition(engine_.controls.Value(Control::Octave) * controls::SemitonesPerOctave);
    notes_ = std::make_unique<Notes>(engine_.port, engine_.state, *keyboardPanel_);
    input_ = std::make_unique<keyboard::InputMapping<widgets::KeyboardPanel>>(*notes_);
    connect(keyboardPanel_, &widgets::KeyboardPanel::dragOver, this, [this](int key) { input_->DragOver(key); });
    // The key under the drop is ignored, as the mapping is told only that the drag has ended in a
    // drop.
    connect(keyboardPanel_, &widgets::KeyboardPanel::dragDrop, this, [this](int) { input_->DragDrop(); });
}

void PianoWindow::Load()
{
    app::RunStartup(*this, settings_, engine_);
    // Gives the channel bar the focus, which is also where the tab chain begins.
    bar(Control::Channel)->setFocus();
}

void PianoWindow::Exit()
{
    // After a click on the exit picture, a close event may still follow while the program ends.
    // The flag set by EndProgram keeps it from closing the port and saving the position a second
    // time.
    if (!ended_)
        app::RunExit(*this, settings_, engine_.port);
}

void PianoWindow::closeEvent(QCloseEvent* event)
{
    Exit();
    event->accept();
}

void PianoWindow::changeEvent(QEvent* event)
{
    // The window has a fixed size: it never stays maximized or full screen.
    constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    // Only the enlarged bits are cleared, so a minimized window stays minimized. Setting the state
    // sends another change event, but that one finds no enlarged bit and the exchange stops.
    if (event->type() == QEvent::WindowStateChange && (windowState() & enlarged))
        setWindowState(windowState() & ~enlarged);
    // The keyboard goes elsewhere; a drag goes on, as the pointer stays ours
    // until the button is let go.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && input_)
        input_->WindowDeactivated();
    QWidget::changeEvent(event);
}

void PianoWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // With no output selection there is nothing to offer, so the event gets Qt's default handling.
    if (outputs_ == nullptr) {
        QWidget::contextMenuEvent(event);
        return;
    }
    ShowMenu(event->globalPos());
}

void PianoWindow::ShowMenu(QPoint where)
{
    LetGoOfInput();
    ShowOutputMenu(*outputs_, this, where);
}

void PianoWindow::LetGoOfInput()
{
    if (keyboardPanel_ != nullptr)
        keyboardPanel_->EndDrag();
    if (input_)
        input_->WindowDeactivated();
}

// Watches without consuming: the result is that of the base filter, which returns false, so keys
// played as notes still reach the focused control.
bool PianoWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The banner's tip says when nothing sounds, asked afresh each time: the
    // synthesizer may fail after the start.
    if (watched == banner_ && event->type() == QEvent::ToolTip) {
        // The filter runs before the banner handles the event, so the text set here is the one
        // shown this time. An empty text means that no tip appears.
        const std::string trouble = outputs_ != nullptr ? outputs_->Trouble() : std::string();
        banner_->setToolTip(trouble.empty() ? QString() : QString::fromStdString("No sound: " + trouble));
    }
    // A popup or a modal dialog takes the keyboard and the pointer: what is
    // held now would be released there, unheard.
    if (event->type() == QEvent::WindowBlocked && watched == this)
        LetGoOfInput();
    // The type check must precede the cast, since the filter also receives events of objects that
    // are not widgets. Tool tips are windows too, but neither popups nor modal, so a tip does not
    // cut off held notes.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* shown = static_cast<const QWidget*>(watched);
        if (shown->isWindow() && (shown->windowType() == Qt::Popup || shown->isModal()))
            LetGoOfInput();
    }
    if (const auto key = PreviewKey(watched, event, this); key && input_) {
        // Shift+F10 opens the context menu, as the Menu key does; once this
        // key event is done with.
        const bool shiftF10 = key->keyCode == Qt::Key_F10 && key->modifiers == keyboard::ShiftState;
        if (key->down && shiftF10 && outputs_ != nullptr) {
            // The menu runs its own event loop, so opening it here would hold up the key event
            // inside the filter. A queued call waits for the event loop, and is dropped if the
            // window is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { ShowMenu(mapToGlobal(rect().center())); },
                Qt::QueuedConnection);
        } else if (key->down) {
            input_->KeyDown(key->keyCode, key->modifiers);
        } else {
            // The mapping is not told which key went up.
            input_->KeyUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false, or
// the wait cursor stays.
void PianoWindow::SetBusyPointer(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

namespace {

// The pixel nearest to a position in twips; positions far outside any
// screen are held at a distance the window system can take.
int PixelOf(float twips)
{
    // The limit of 1,048,576 pixels is applied before the conversion, so a huge stored position
    // cannot overflow the int.
    constexpr float Farthest = 1 << 20;
    return static_cast<int>(std::lround(std::clamp(twips / widgets::TwipsPerPixel, -Farthest, Farthest)));
}

}  // namespace

float PianoWindow::Top() const
{
    // While the window stands where the last set position put it, that exact value is returned;
    // once moved, the pixels decide. This keeps a saved position from drifting through rounding.
    // If a pixel were 15 twips, 2167 would be placed at pixel 144, which converts back to 2160.
    return pos().y() == PixelOf(top_) ? top_ : static_cast<float>(widgets::ToTwips(pos().y()));
}

float PianoWindow::Left() const
{
    return pos().x() == PixelOf(left_) ? left_ : static_cast<float>(widgets::ToTwips(pos().x()));
}

void PianoWindow::SetTop(float twips)
{
    // Brings the other coordinate up to date before moving: if the user has dragged the window
    // sideways, left_ takes the new place, otherwise it keeps its exact value.
    left_ = Left();
    top_ = twips;
    move(pos().x(), PixelOf(twips));
}

void PianoWindow::SetLeft(float twips)
{
    top_ = Top();
    left_ = twips;
    move(PixelOf(twips), pos().y());
}

std::vector<app::ScreenArea> PianoWindow::Screens() const
{
    std::vector<app::ScreenArea> areas;
    QList<QScreen*> screens = QGuiApplication::screens();
    // The primary monitor first.
    std::stable_partition(screens.begin(), screens.end(),
                          [](const QScreen* screen) { return screen == QGuiApplication::primaryScreen(); });
    for (const QScreen* screen : screens) {
        // This is the monitor's whole area, including any part taken by the desktop's own panels.
        const QRect r = screen->geometry();
        areas.push_back({static_cast<float>(widgets::ToTwips(r.x())), static_cast<float>(widgets::ToTwips(r.y())),
                         static_cast<float>(widgets::ToTwips(r.width())),
                         static_cast<float>(widgets::ToTwips(r.height()))});
    }
    return areas;
}

bool PianoWindow::IsNormalState() const
{
    // The exit sequence saves the position only when this is true, so the place of a minimized or
    // enlarged window is not remembered.
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void PianoWindow::EndProgram()
{
    // Set before the loop is asked to stop. The exit call returns at once and events may still
    // arrive, and Exit must then do nothing.
    ended_ = true;
    QCoreApplication::exit(0);
}

void PianoWindow::ShowValue(Control control, const std::string& text)
{
    // The panel's transposition has to follow the octave bar, so it is read again from the
    // control's value and not from the text.
    if (control == Control::Octave && keyboardPanel_ != nullptr)
        keyboardPanel_->SetTransposition(engine_.controls.Value(Control::Octave) * controls::SemitonesPerOctave);
    if (QLabel* label = valueLabels_.at(static_cast<int>(control)))
        label->setText(QString::fromStdString(text));
}

void PianoWindow::ShowCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

}  // namespace klavion::mainwindow
