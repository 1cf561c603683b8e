#pragma once
// The built-in General MIDI synthesizer, the output a new user hears.
//
// Four threads share it, and none of them ever waits for another:
// - the window's thread, the sender: it only puts messages in a queue
//   (message_queue.h), and asks why nothing sounds;
// - the synthesizer's own thread: it waits out the start hold
//   (synth/start_hold.h), then applies the queued messages in order once
//   the soundfont is loaded, so a program change sent before the load still
//   counts; with samples loaded on demand, a change of instrument reads its
//   samples here;
// - a start-up helper of lowered priority, which the synthesizer's thread
//   waits for: it opens the library, sets FluidSynth up and loads the
//   soundfont, yielding to the window's first frame;
// - the audio thread: the sound server stream's (synth/pulse_stream.h),
//   which also hears the server go and come back, or else FluidSynth's
//   audio driver's (synth/audio_devices.h). It renders, taking no lock of
//   FluidSynth's API, and rests while what it renders is silence
//   (synth/rest_gate.h).
// Dropping the output never waits for the start-up: a synthesizer's thread
// still starting is left to finish its stage and end by itself.
// A missing sound device or a broken soundfont is reported in one line on
// stderr, and the synthesizer stays silent.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "midi/midi_output.h"

namespace klavion::outputs {

class FluidSynthOutput final : public midi::MidiOutput {
public:
    struct Options {
        std::string soundFont;  // path of an .sf2 file
        bool withAudio = true;  // false: render offline with Render()
    };
    enum class Stage { Starting, Loading, Ready, Silent };

    // While the window draws its first frame, the synthesizer's start-up
    // (library, set-up, sound device, soundfont) would compete with it: a
    // synthesizer starts it only once ReleaseStart() is called, or once
    // `longest` has passed since HoldBackStart(). Messages wait in its queue.
    static void HoldBackStart(std::chrono::milliseconds longest);
    static void ReleaseStart();

    // Synthesizers dropped during their start-up whose thread is still
    // finishing its stage. The program does not wait for them at its end.
    static int AbandonedStartUps();

    // Null when the synthesizer's thread cannot be started; `error` then says why.
    static std::unique_ptr<FluidSynthOutput> Create(const Options& options, std::string* error);
    ~FluidSynthOutput() override;

    // From one thread only. Never blocks: the message is queued.
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    std::string Trouble() const override;

    Stage CurrentStage() const;
    // Blocks until the soundfont has loaded or failed, and every message
    // sent before the call has reached the synthesizer; true when it sounds.
    bool WaitUntilSettled();
    // Program (preset number, 0-127) that `channel` (0-15) plays, as last applied.
    int ProgramOf(int channel) const;
    // Renders `frames` stereo frames; only for a synthesizer made without audio.
    void Render(float* left, float* right, int frames);
    int SampleRate() const;
    // True while rendering rests because only silence came out of it.
    bool Asleep() const;

private:
    struct Impl;
    explicit FluidSynthOutput(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;  // shared with the synthesizer's thread
};

}  // namespace klavion::outputs
