#pragma once
// The main window: control strip with the five bars and their labels, the
// banner and exit pictures, and the keyboard panel below. It draws and
// forwards; start-up, exit and the bars' change handling live elsewhere.
#include <memory>

#include <QScrollBar>
#include <QWidget>

#include "keyboard/input_mapping.h"
#include "keyboard/keyboard_panel.h"
#include "keyboard/note_engine.h"

#include "mainwindow/window_host.h"
#include "midi/control_strip_view.h"
#include "midi/midi_engine.h"
#include "platform/settings_store.h"

class QLabel;

namespace klavion::mainwindow {

class PianoWindow : public QWidget, public WindowHost, public midi::ControlStripView {
    Q_OBJECT
public:
    PianoWindow(midi::MidiEngine& engine, platform::SettingsStore& settings, QWidget* parent = nullptr);

    // The load event: runs the start-up sequence. Call once, before show().
    void Load();

    // Runs the exit sequence (also what closing the window does).
    void Exit();

    QScrollBar* channelBar() const { return channelBar_; }
    QScrollBar* octaveBar() const { return octaveBar_; }
    QScrollBar* volumeBar() const { return volumeBar_; }
    QScrollBar* panBar() const { return panBar_; }
    QScrollBar* patchBar() const { return patchBar_; }
    keyboard::KeyboardPanel* keyboardPanel() const { return keyboardPanel_; }
    const keyboard::NoteEngine& noteEngine() const { return *notes_; }

    // WindowHost
    void SetBusyPointer(bool busy) override;
    float Top() const override;
    float Left() const override;
    void SetTop(float twips) override;
    void SetLeft(float twips) override;
    float ScreenWidth() const override;
    float ScreenHeight() const override;
    bool IsNormalState() const override;
    void EndProgram() override;

    // ControlStripView
    void ShowChannelLabel(const std::string& text) override;
    void ShowOctaveLabel(const std::string& text) override;
    void ShowVolumeLabel(const std::string& text) override;
    void ShowInstrumentNumber(const std::string& text) override;
    void ShowCaption(const std::string& text) override;

signals:
    void bannerClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControlStrip();
    void BuildPictures();
    void BuildKeyboard();

    midi::MidiEngine& engine_;
    platform::SettingsStore& settings_;
    bool ended_ = false;

    QScrollBar* channelBar_ = nullptr;
    QScrollBar* octaveBar_ = nullptr;
    QScrollBar* volumeBar_ = nullptr;
    QScrollBar* panBar_ = nullptr;
    QScrollBar* patchBar_ = nullptr;
    QLabel* channelLabel_ = nullptr;
    QLabel* octaveLabel_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    QLabel* instrumentNumber_ = nullptr;
    keyboard::KeyboardPanel* keyboardPanel_ = nullptr;
    // The notes held down by mouse and keyboard together.
    std::unique_ptr<keyboard::NoteEngine> notes_;
    std::unique_ptr<keyboard::InputMapping> input_;
};

}  // namespace klavion::mainwindow
