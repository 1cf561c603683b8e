#pragma once
// The main window: it puts together the control strip, the banner and exit
// pictures and the keyboard panel, and forwards the window's own events.
// Start-up, exit, the bars' change handling and the notes live elsewhere.
#include <memory>

#include <QScrollBar>
#include <QWidget>

#include "app/program.h"
#include "app/settings.h"
#include "app/worker.h"
#include "app/window_host.h"
#include "core/controls/control.h"
#include "core/controls/midi_engine.h"
#include "core/keyboard/input_keys.h"
#include "core/keyboard/input_mapping.h"
#include "core/keyboard/note_engine.h"
#include "frontends/qt/mainwindow/control_strip.h"
#include "frontends/qt/mainwindow/key_preview.h"
#include "frontends/qt/mainwindow/twips_geometry.h"
#include "frontends/qt/widgets/keyboard_panel.h"

namespace klavion::mainwindow {

class PianoWindow : public QWidget {
    Q_OBJECT
public:
    using Notes = keyboard::NoteEngine<widgets::KeyboardPanel>;

    // The engine outlives the window; the window detaches itself from it
    // when it goes.
    PianoWindow(controls::MidiEngine& engine, app::Settings& settings, QWidget* parent = nullptr);
    ~PianoWindow() override;

    // The load event: runs the start-up sequence. Call once, before show().
    void Load();

    // What the context menu and the banner's tip show and choose (the MIDI
    // output and input); none: no menu. It outlives the window.
    void SetProgram(app::Program* program) { program_ = program; }
    // Lights the keys with what comes in on `through`, which outlives the
    // window: its input's thread wakes the window, which shows what it
    // finds when its turn comes.
    void ShowInput(midi::InputThrough& through);
    // Applies what `worker`, which outlives the window, has finished (an
    // input that opened): its thread wakes the window, which delivers on
    // its own thread and shows the status afresh.
    void TakeWork(app::Worker& worker);

    // Runs the exit sequence (also what closing the window does).
    void Exit();

    QScrollBar* bar(controls::Control control) const { return strip_->bar(control); }
    widgets::KeyboardPanel* keyboardPanel() const { return keyboardPanel_; }
    const Notes& noteEngine() const { return *notes_; }
    // The window as the start-up and exit sequences see it.
    const app::WindowHost& host() const { return *geometry_; }

signals:
    void bannerClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The banner's tip.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPictures();
    void BuildKeyboard();
    // Ends every held key and a drag: their releases are about to go to a
    // menu or a dialog.
    void LetGoOfInput();
    // The output was opened afresh under the program (its port process
    // started again): it hears the channel's instrument and pan, and the
    // held keys are let go.
    void OutputRenewed();
    void ShowMenu(QPoint where);
    QString StatusLine() const;

    controls::MidiEngine& engine_;
    app::Settings& settings_;
    std::unique_ptr<TwipsGeometry> geometry_;
    app::Program* program_ = nullptr;
    midi::InputThrough* through_ = nullptr;
    app::Worker* worker_ = nullptr;
    QWidget* banner_ = nullptr;

    std::unique_ptr<ControlStrip> strip_;
    widgets::KeyboardPanel* keyboardPanel_ = nullptr;
    // The notes held down by mouse and keyboard together.
    std::unique_ptr<Notes> notes_;
    // The keys the MIDI input lights, apart from those held.
    std::unique_ptr<keyboard::InputKeys<widgets::KeyboardPanel>> inputKeys_;
    std::unique_ptr<keyboard::InputMapping<widgets::KeyboardPanel>> input_;
    // Last, so that it stops watching before what it hands keys to goes.
    std::unique_ptr<KeyPreviewFilter> keyPreview_;
};

}  // namespace klavion::mainwindow
