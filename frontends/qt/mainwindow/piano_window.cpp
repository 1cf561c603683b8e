#include "frontends/qt/mainwindow/piano_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QToolTip>

#include "app/exit_sequence.h"
#include "app/startup_sequence.h"
#include "app/design/main_window_layout.h"
#include "frontends/qt/mainwindow/output_menu.h"
#include "frontends/qt/widgets/drawings.h"
#include "frontends/qt/widgets/fonts.h"
#include "frontends/qt/widgets/picture_box.h"
#include "frontends/qt/widgets/twips.h"

namespace klavion::mainwindow {

using controls::Control;
namespace layout = app::main_window;

PianoWindow::PianoWindow(controls::MidiEngine& engine, app::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      engine_(engine), settings_(settings)
{
    setFont(widgets::DesignFont(app::fonts::MainWindow));
    setWindowTitle(controls::InitialCaption);
    setWindowIcon(widgets::PianoIcon());
    const QRect created =
        widgets::TwipsRect({layout::CreatedLeft, layout::CreatedTop, layout::ClientWidth, layout::ClientHeight});
    setFixedSize(created.size());
    setGeometry(created);
    geometry_ = std::make_unique<TwipsGeometry>(*this, layout::CreatedTop, layout::CreatedLeft);

    strip_ = std::make_unique<ControlStrip>(this, engine_.controls);
    BuildPictures();
    BuildKeyboard();

    KeyPreviewFilter::Handlers keys;
    keys.keyDown = [this](int keyCode, int modifiers) { input_->KeyDown(keyCode, modifiers); };
    keys.keyUp = [this] { input_->KeyUp(); };
    keys.menuKey = [this] {
        if (program_ == nullptr)
            return false;
        QMetaObject::invokeMethod(
            this, [this] { ShowMenu(mapToGlobal(rect().center())); }, Qt::QueuedConnection);
        return true;
    };
    keys.letGo = [this] { LetGoOfInput(); };
    keyPreview_ = std::make_unique<KeyPreviewFilter>(this, std::move(keys));
}

PianoWindow::~PianoWindow()
{
    engine_.controls.SetTranspositionChanged({});
    // The output's thread posts no more once this returns.
    engine_.port.SetRenewed({});
    if (through_ != nullptr)
        through_->SetWake({});
    if (worker_ != nullptr)
        worker_->SetWake({});
}

void PianoWindow::ShowInput(midi::InputThrough& through)
{
    through_ = &through;
    // The input's thread only posts; the window takes what waits on its
    // own thread.
    through.SetWake([this] {
        QMetaObject::invokeMethod(
            this, [this] { inputKeys_->Take(*through_, engine_.controls.Transposition()); }, Qt::QueuedConnection);
    });
}

void PianoWindow::TakeWork(app::Worker& worker)
{
    worker_ = &worker;
    worker.SetWake([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                worker_->Deliver();
                // A tip on the screen says what it says now; the menu asks
                // afresh when it opens.
                if (QToolTip::isVisible() && banner_->underMouse())
                    QToolTip::showText(QCursor::pos(), StatusLine(), banner_);
            },
            Qt::QueuedConnection);
    });
}

void PianoWindow::BuildPictures()
{
    auto* banner = new widgets::PictureBox(this);
    banner->setObjectName("Image2");
    banner->setPixmap(widgets::StoredProductBanner(devicePixelRatioF()));
    banner->setFrameStyle(QFrame::Box | QFrame::Plain);
    banner->setLineWidth(2);
    banner->setGeometry(widgets::TwipsRect(layout::Banner));
    banner->ShowPointingHand();
    connect(banner, &widgets::PictureBox::clicked, this, &PianoWindow::bannerClicked);
    banner_ = banner;
    banner->installEventFilter(this);
    banner->setAccessibleName("About Klavion");

    auto* exitPicture = new widgets::PictureBox(this);
    exitPicture->setObjectName("Image1");
    exitPicture->setAccessibleName("Exit");
    exitPicture->setPixmap(widgets::StoredExitSign(devicePixelRatioF()));
    exitPicture->setGeometry(widgets::TwipsRect(layout::ExitSign));
    exitPicture->ShowPointingHand();
    connect(exitPicture, &widgets::PictureBox::clicked, this, &PianoWindow::Exit);
}

void PianoWindow::BuildKeyboard()
{
    keyboardPanel_ = new widgets::KeyboardPanel(this);
    keyboardPanel_->setGeometry(widgets::TwipsRect(layout::Keyboard));
    keyboardPanel_->SetTransposition(engine_.controls.Transposition());
    inputKeys_ = std::make_unique<keyboard::InputKeys<widgets::KeyboardPanel>>(*keyboardPanel_);
    engine_.controls.SetTranspositionChanged([this](int semitones) {
        keyboardPanel_->SetTransposition(semitones);
        inputKeys_->Show(semitones);
    });
    notes_ = std::make_unique<Notes>(engine_.port, engine_.state, *keyboardPanel_);
    input_ = std::make_unique<keyboard::InputMapping<widgets::KeyboardPanel>>(*notes_);
    connect(keyboardPanel_, &widgets::KeyboardPanel::dragOver, this, [this](int key) { input_->DragOver(key); });
    connect(keyboardPanel_, &widgets::KeyboardPanel::dragDrop, this, [this] { input_->DragDrop(); });
}

void PianoWindow::Load()
{
    // An output opened afresh under the program only posts; the window
    // answers on its own thread.
    engine_.port.SetRenewed([this] {
        QMetaObject::invokeMethod(this, [this] { OutputRenewed(); }, Qt::QueuedConnection);
    });
    app::RunStartup(*geometry_, settings_, engine_);
    bar(Control::Channel)->setFocus();
}

void PianoWindow::Exit()
{
    if (!geometry_->Ended())
        app::RunExit(*geometry_, settings_, engine_.port);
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
    if (program_ == nullptr) {
        QWidget::contextMenuEvent(event);
        return;
    }
    ShowMenu(event->globalPos());
}

void PianoWindow::ShowMenu(QPoint where)
{
    LetGoOfInput();
    // Shown once the worker has asked the systems what it lists. A key held
    // meanwhile may have sounded again (its repeat): let go once more, as
    // the menu takes the keyboard.
    program_->RequestMenu([this, where](const app::OutputMenu& menu) {
        LetGoOfInput();
        ShowOutputMenu(menu, program_->selection(), this, where);
    });
}

void PianoWindow::OutputRenewed()
{
    // What a new output hears first, then the held keys let go: the new
    // output never sounded them, but what they reached may still.
    engine_.controls.SendChannelSound();
    LetGoOfInput();
}

void PianoWindow::LetGoOfInput()
{
    if (keyboardPanel_ != nullptr)
        keyboardPanel_->EndDrag();
    if (input_)
        input_->WindowDeactivated();
}

QString PianoWindow::StatusLine() const
{
    return program_ != nullptr ? QString::fromStdString(program_->StatusLine()) : QString();
}

bool PianoWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The banner's tip says what the menu says first, asked afresh each
    // time: the synthesizer may fail after the start.
    if (watched == banner_ && event->type() == QEvent::ToolTip) {
        banner_->setToolTip(StatusLine());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace klavion::mainwindow
