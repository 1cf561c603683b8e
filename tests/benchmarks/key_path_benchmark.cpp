// What a key costs between the input event and the MIDI call, without the
// device behind it.
#include <benchmark/benchmark.h>

#include "core/controls/midi_engine.h"
#include "core/keyboard/note_engine.h"
#include "core/midi/midi_message.h"

namespace {

using namespace klavion;

// Stands in for the device: the values are only marked as used, so the compiler can't drop the
// work that produced them.
class NullOutput final : public midi::MidiOutput {
public:
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(data1);
        benchmark::DoNotOptimize(data2);
    }
};

// Needs no base class, because NoteEngine takes the type of its keys as a template parameter.
class NullKeys final {
public:
    void SetKeyPressed(int key, bool pressed)
    {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(pressed);
    }
};

// The order of the members matters: notes is built from midi and keys, so both must be declared
// before it. The constructor's body runs after all three are built, so Start() comes last.
struct Engine {
    Engine() { midi.Start(); }
    controls::MidiEngine midi{[] { return std::make_unique<NullOutput>(); }};
    NullKeys keys;
    keyboard::NoteEngine<NullKeys> notes{midi.port, midi.state, keys};
};

void PlayAndReleaseOneKey(benchmark::State& state)
{
    Engine engine;
    for (auto _ : state) {
        engine.notes.PlayKey(36);
        // Releasing inside the loop lets each pass begin with no key held, so the time covers a
        // press and its release together.
        engine.notes.ReleaseAllKeys();
    }
}
BENCHMARK(PlayAndReleaseOneKey);

void PlayChordOfTenThenRelease(benchmark::State& state)
{
    Engine engine;
    for (auto _ : state) {
        // Ten different keys, 30 to 39, are down together before one call releases them all.
        for (std::int16_t key = 30; key < 40; ++key)
            engine.notes.PlayKey(key);
        engine.notes.ReleaseAllKeys();
    }
}
BENCHMARK(PlayChordOfTenThenRelease);

void ChangeChannel(benchmark::State& state)
{
    Engine engine;
    int channel = 0;
    for (auto _ : state) {
        engine.midi.controls.Assign(controls::Control::Channel, channel);
        // Steps through 0 to 15 and back to 0, so each pass assigns a value other than the one
        // before it.
        channel = (channel + 1) % 16;
    }
}
BENCHMARK(ChangeChannel);

void PackShortMessage(benchmark::State& state)
{
    int status = 0x90, data1 = 60, data2 = 100;
    for (auto _ : state) {
        // Hides the value of status from the compiler, which could otherwise work out the packed
        // message once, at compile time.
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(midi::PackShortMessage(status, data1, data2));
    }
}
BENCHMARK(PackShortMessage);

}  // namespace

// The whole path of a letter key in the real window (headless): key
// preview, note engine, the key drawn flat and raised again.
#include <QApplication>
#include <QKeyEvent>

#include "frontends/qt/mainwindow/piano_window.h"
#include "tests/fake_window.h"

namespace {

void LetterKeyThroughTheWindow(benchmark::State& state)
{
    controls::MidiEngine engine{[] { return std::make_unique<NullOutput>(); }};
    test::MemorySettings settings;
    mainwindow::PianoWindow window{engine, settings};
    window.Load();
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    // Both events are built once and reused: sendEvent delivers them directly and doesn't take
    // ownership, so the loop times no event construction or queueing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_G, Qt::NoModifier, "g");
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    for (auto _ : state) {
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
    }
    if (window.noteEngine().HeldCount() != 0)
        state.SkipWithError("the key did not reach the note engine");
}
BENCHMARK(LetterKeyThroughTheWindow);

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform when constructed. The final 0
    // keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Must exist before the benchmarks run, since one of them creates widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
