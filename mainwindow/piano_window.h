#pragma once
// The main window: control strip with the five bars and their labels, the
// banner and exit pictures, and the keyboard panel below. It draws and
// forwards; start-up, exit, the bars' change handling and the notes live
// elsewhere.
#include <array>
#include <memory>

#include <QScrollBar>
#include <QWidget>

#include "app/output_selection.h"
#include "app/settings.h"
#include "app/window_host.h"
#include "controls/control.h"
#include "controls/control_strip_view.h"
#include "controls/midi_engine.h"
#include "keyboard/input_mapping.h"
#include "keyboard/note_engine.h"
#include "widgets/keyboard_panel.h"

class QLabel;

namespace klavion::mainwindow {

class PianoWindow : public QWidget, public app::WindowHost, public controls::ControlStripView {
    Q_OBJECT
public:
    using Notes = keyboard::NoteEngine<widgets::KeyboardPanel>;

    // The engine outlives the window; the window detaches itself from it
    // when it goes.
    PianoWindow(controls::MidiEngine& engine, app::Settings& settings, QWidget* parent = nullptr);
    ~PianoWindow() override;

    // The load event: runs the start-up sequence. Call once, before show().
    void Load();

    // Where the context menu chooses the MIDI output; none: no menu.
    void SetOutputSelection(app::OutputSelection* selection) { outputs_ = selection; }

    // Runs the exit sequence (also what closing the window does).
    void Exit();

    QScrollBar* bar(controls::Control control) const { return bars_.at(static_cast<int>(control)); }
    widgets::KeyboardPanel* keyboardPanel() const { return keyboardPanel_; }
    const Notes& noteEngine() const { return *notes_; }

    // WindowHost
    void SetBusyPointer(bool busy) override;
    float Top() const override;
    float Left() const override;
    void SetTop(float twips) override;
    void SetLeft(float twips) override;
    std::vector<app::ScreenArea> Screens() const override;
    bool IsNormalState() const override;
    void EndProgram() override;

    // ControlStripView
    void ShowValue(controls::Control control, const std::string& text) override;
    void ShowCaption(const std::string& text) override;

signals:
    void bannerClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The key preview: the application's key events, before the focused
    // control sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControlStrip();
    void BuildPictures();
    void BuildKeyboard();
    // Ends every held key and a drag: their releases are about to go to a
    // menu or a dialog.
    void LetGoOfInput();
    void ShowMenu(QPoint where);

    controls::MidiEngine& engine_;
    app::Settings& settings_;
    bool ended_ = false;
    // The outer corner as last set, in twips, for as long as the window
    // stands where that put it; the pixel position rounds it.
    float top_ = 0;
    float left_ = 0;
    app::OutputSelection* outputs_ = nullptr;
    QWidget* banner_ = nullptr;

    std::array<QScrollBar*, controls::ControlCount> bars_{};
    std::array<QLabel*, controls::ControlCount> valueLabels_{};  // none for pan
    widgets::KeyboardPanel* keyboardPanel_ = nullptr;
    // The notes held down by mouse and keyboard together.
    std::unique_ptr<Notes> notes_;
    std::unique_ptr<keyboard::InputMapping<widgets::KeyboardPanel>> input_;
};

}  // namespace klavion::mainwindow
