/*
 * Feeds random but seeded input to a real piano window and checks that no note is left sounding.
 * RunSoak puts the engine on a CheckingOutput, which counts note-ons against releases in a
 * CheckRecord, and a Driver sends key, mouse, bar and focus events. After an event that must
 * release what is held, the driver checks the messages sent, the note engine's held list and the
 * keys as drawn. The run stops at the first failure, at a close or after the given number of
 * events. An exit and more input follow, to see that nothing reaches the closed port.
 */
#include "tests/frontends/qt/soak/soak.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "core/keyboard/key_layout.h"
#include "frontends/qt/mainwindow/piano_window.h"
#include "core/midi/midi_message.h"
#include "core/midi/midi_output.h"
#include "frontends/qt/widgets/twips.h"
#include "tests/fake_window.h"

namespace klavion::test {

namespace {

using controls::Control;

// Counts, per channel and note, the note-ons still waiting for their release.
struct CheckRecord {
    // Describes the lowest channel and note found, and leaves the string untouched when it returns
    // false.
    bool AnyOutstanding(std::string* which) const
    {
        for (std::size_t i = 0; i < outstanding.size(); ++i) {
            if (outstanding[i] > 0) {
                *which = "channel index " + std::to_string(i / 128) + " note " + std::to_string(i % 128);
                return true;
            }
        }
        return false;
    }

    // The index is channel x 128 + note: note 60 on channel index 13 is 13 x 128 + 60 = 1724,
    // which AnyOutstanding takes apart again by division and remainder.
    std::array<int, 16 * 128> outstanding{};
    long noteOns = 0, releases = 0, sentAfterClose = 0;
    bool closed = false;
};

class CheckingOutput final : public midi::MidiOutput {
public:
    explicit CheckingOutput(CheckRecord& record) : record_(record) {}
    // The destruction of the output stands for the closing of the port. The record is held by
    // reference and has to outlive the output, as it is written to here.
    ~CheckingOutput() override { record_.closed = true; }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (record_.closed)
            ++record_.sentAfterClose;
        // Other kinds, such as program changes and pan, have no release to wait for, but the count
        // of messages after the close above takes them in.
        if (midi::KindOf(status) != midi::NoteOn)
            return;
        int& waiting = record_.outstanding[midi::ChannelOf(status) * 128 + data1];
        if (data2 > 0) {
            ++record_.noteOns;
            ++waiting;
        } else {
            ++record_.releases;
            // Stopping at 0 keeps a surplus release from being carried over as -1, which would
            // hide the next note-on that stays unreleased.
            waiting = std::max(0, waiting - 1);  // a velocity-0 note-on is its own release
        }
    }

private:
    CheckRecord& record_;
};

constexpr Qt::Key OtherKeys[] = {Qt::Key_P, Qt::Key_1, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageDown,
                                 Qt::Key_Shift, Qt::Key_Control, Qt::Key_Space, Qt::Key_F5, Qt::Key_Comma};

class Driver {
public:
    Driver(std::uint64_t seed, mainwindow::PianoWindow& window, CheckRecord& out, QWidget& elsewhere)
        : random_(seed), window_(window), out_(out), elsewhere_(elsewhere)
    {
    }

    // Runs one random event; true when it is one that must release all.
    bool Step()
    {
        // On average 35 steps in 100 are key presses, 20 key releases, 30 mouse events, 12 bar
        // moves and 3 a switch to another window. Presses outnumber releases, so several notes can
        // be held when a release comes.
        const int kind = Pick(100);
        if (kind < 35)
            return KeyEvent(true);
        if (kind < 55)
            return KeyEvent(false);
        if (kind < 85)
            return MouseEvent();
        if (kind < 97) {
            MoveBar();
            return false;
        }
        LeaveWindow();
        return true;
    }

    // The invariants after a release; empty when they hold.
    std::string Broken() const
    {
        std::string which;
        if (out_.AnyOutstanding(&which))
            return "a note-on without its release: " + which;
        if (window_.noteEngine().HeldCount() != 0)
            return "held list not empty";
        for (int key = keyboard::FirstKey; key <= keyboard::LastKey; ++key) {
            if (window_.keyboardPanel()->PanelWhite(key)->bevelOuter() != widgets::Bevel::Raised)
                return "key " + std::to_string(key) + " still drawn pressed";
        }
        return {};
    }

    void Trace(const std::string& what) const
    {
        if (trace_)
            std::fprintf(stderr, "%s\n", what.c_str());
    }

    bool KeyEvent(bool down)
    {
        const int letterOrOther = Pick(10);
        const Qt::Key key = letterOrOther < 8 ? static_cast<Qt::Key>(Qt::Key_A + Pick(26))
                                              : OtherKeys[Pick(std::size(OtherKeys))];
        // No modifier and Shift are listed twice, so they come up twice in seven draws each and
        // the other three once.
        static constexpr Qt::KeyboardModifiers modifierChoices[] = {
            Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier, Qt::ControlModifier,
            Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier};
        const Qt::KeyboardModifiers modifiers = modifierChoices[Pick(std::size(modifierChoices))];
        const bool repeat = Pick(5) == 0;
        Trace(std::string(down ? "key down " : "key up ") + std::to_string(key) + " mods " +
              std::to_string(modifiers.toInt()) + (repeat ? " repeat" : ""));
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, QString(), repeat);
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window_;
        QApplication::sendEvent(target, &event);
        // The key let go need not be one that was pressed: a key-up of whatever key has to end all
        // held notes.
        return !down && !repeat;  // a repeat's release is no key-up
    }

    bool MouseEvent()
    {
        QWindow* handle = window_.windowHandle();
        const QPoint at = RandomPoint();
        Trace("mouse " + std::string(!buttonDown_ ? "press" : "move/release") + " at " + std::to_string(at.x()) +
              "," + std::to_string(at.y()));
        if (!buttonDown_) {
            if (!window_.rect().contains(at))
                return false;  // a press outside belongs to another window
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            buttonDown_ = true;
            dragFromKey_ = OnKey(at);
            return false;
        }
        // With the button down, three events in four on average move the pointer and the fourth
        // lets go.
        if (Pick(4) != 0) {
            QTest::mouseMove(handle, at);
            return false;
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
        buttonDown_ = false;
        // Only a drag begun on a key drops, and only onto a key.
        return dragFromKey_ && OnKey(at);
    }

    bool OnKey(QPoint at) const
    {
        // KeyAt works in the panel's own twips, so the window's pixels are mapped and converted
        // first. Its result is negative where no key lies.
        const QPoint inPanel = window_.keyboardPanel()->mapFrom(&window_, at);
        return window_.keyboardPanel()->rect().contains(inPanel) &&
               keyboard::KeyAt(widgets::ToTwips(inPanel.x()), widgets::ToTwips(inPanel.y())) >= 0;
    }

    // Focuses a bar, as a click or Tab would, and presses one of its keys;
    // its key-up comes later, with the other random key-ups.
    void MoveBar()
    {
        QScrollBar* bars[] = {window_.bar(Control::Channel), window_.bar(Control::Octave),
                              window_.bar(Control::Velocity), window_.bar(Control::Pan),
                              window_.bar(Control::Instrument)};
        static constexpr Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown,
                                           Qt::Key_Home, Qt::Key_End};
        QScrollBar* bar = bars[Pick(std::size(bars))];
        const Qt::Key key = keys[Pick(std::size(keys))];
        Trace("bar with maximum " + std::to_string(bar->maximum()) + " key " + std::to_string(key));
        bar->setFocus(Qt::TabFocusReason);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        if (QApplication::focusWidget() != nullptr)
            QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    void LeaveWindow()
    {
        Trace("leave window");
        // Losing the activation must end what is held. Coming straight back leaves the window
        // ready for the next event.
        QApplication::setActiveWindow(&elsewhere_);
        QApplication::setActiveWindow(&window_);
    }

    bool ButtonDown() const { return buttonDown_; }

private:
    // Gives 0 to n - 1, so n must not be 0, where n - 1 would wrap round. How the distribution
    // uses the generator's numbers is up to the standard library, so a seed repeats its run with
    // the same library.
    int Pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

    // Mostly on the keys, sometimes on the panel's margins, the control
    // strip or outside the window.
    QPoint RandomPoint()
    {
        const int where = Pick(10);
        if (where < 7) {
            const int key = keyboard::FirstKey + Pick(keyboard::KeyCount);
            const keyboard::KeyRect r = keyboard::KeyGeometry(key);
            // The point may be anywhere in the key's rectangle, so on a white key it can lie under
            // a black one. OnKey goes by the point and not by the key picked here.
            const QPoint inPanel(widgets::ToPixels(r.left) + Pick(widgets::ToPixels(r.width)),
                                 widgets::ToPixels(r.top) + Pick(widgets::ToPixels(r.height)));
            return window_.keyboardPanel()->mapTo(&window_, inPanel);
        }
        if (where < 9)
            return {Pick(window_.width()), Pick(window_.height())};
        // To the right of the window and above it: at a width of 578, x runs from 598 to 647 and y
        // from -10 to -59.
        return {window_.width() + 20 + Pick(50), -10 - Pick(50)};
    }

    std::mt19937_64 random_;
    mainwindow::PianoWindow& window_;
    CheckRecord& out_;
    QWidget& elsewhere_;
    bool buttonDown_ = false;
    bool dragFromKey_ = false;
    // The variable's presence turns the trace on, whatever its value.
    bool trace_ = std::getenv("KLAVION_SOAK_TRACE") != nullptr;
};

}  // namespace

SoakFigures RunSoak(std::uint64_t seed, long events)
{
    // Releases outside the window are part of the game; QTest warns of each.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            // Other messages go on to the handler installed before. That handler is kept in a
            // static, so a lambda without captures can name it and a second run does not install
            // the filter over itself.
            if (!message.contains("occurs outside target window"))
                previous(type, context, message);
        });
    // Declared ahead of the engine so that it is destroyed after it, since the output's destructor
    // still writes to it.
    CheckRecord out;
    controls::MidiEngine engine{[&out] { return std::make_unique<CheckingOutput>(out); }};
    MemorySettings settings;
    mainwindow::PianoWindow window{engine, settings};
    QWidget elsewhere;
    window.Load();
    window.show();
    elsewhere.show();
    (void)QTest::qWaitForWindowExposed(&window);
    (void)QTest::qWaitForWindowExposed(&elsewhere);
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);

    SoakFigures figures;
    figures.seed = seed;
    Driver driver(seed, window, out, elsewhere);
    for (long i = 0; i < events && figures.failure.empty(); ++i) {
        const bool released = driver.Step();
        ++figures.events;
        // A click on the exit picture ends the program, as designed, and
        // leaves what sounds to the closed port: the run ends there too.
        if (out.closed) {
            figures.endedByExit = true;
            break;
        }
        if (!released)
            continue;
        ++figures.checks;
        if (const std::string broken = driver.Broken(); !broken.empty()) {
            std::ostringstream failure;
            failure << "seed " << seed << ", event " << i << ": " << broken;
            figures.failure = failure.str();
        }
    }
    // A button still down is let go outside the window, where the release can neither drop on a
    // key nor hit the exit picture.
    if (driver.ButtonDown())
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(-5, -5));

    // Exit (unless the exit picture already did), then keep typing and
    // clicking: nothing may reach the closed port.
    window.Exit();
    driver.Trace("-- exit --");
    // The results of these steps are ignored: with the port closed the release checks no longer
    // apply, and sentAfterClose is what counts.
    for (int i = 0; i < 200; ++i)
        driver.Step();
    figures.noteOns = out.noteOns;
    figures.releases = out.releases;
    figures.sentAfterClose = out.sentAfterClose;
    // A failure found in the loop is kept, as it came first.
    if (figures.failure.empty() && out.sentAfterClose > 0)
        figures.failure = "seed " + std::to_string(seed) + ": " + std::to_string(out.sentAfterClose) +
                          " messages sent after the port was closed";
    return figures;
}

}  // namespace klavion::test
