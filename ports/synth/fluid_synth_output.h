#pragma once
// The built-in General MIDI synthesizer, the output a new user hears. It
// owns the synthesizer's thread (synth/synth_thread.h), which sets
// FluidSynth up and plays through the first audio sink that opens; the
// window's thread only queues messages, each stamped with the time of the
// key that caused it. A missing sound device or a broken soundfont is
// reported in one line on stderr, and the synthesizer stays silent.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/midi/midi_output.h"

namespace klavion::ports {

class SynthThread;

class FluidSynthOutput final : public midi::MidiOutput {
public:
    struct Options {
        std::string soundFont;  // path of an .sf2 or .sf3 file
    };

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
    // Never waits for a stage of the start-up (a stalled sound server, a
    // large soundfont): a thread still starting is left to end by itself.
    ~FluidSynthOutput() override;

    // From one thread only. Never blocks: the message is queued.
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    // From the input's thread only; queued likewise, stamped on arrival.
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    std::string Trouble() const override;

private:
    explicit FluidSynthOutput(std::shared_ptr<SynthThread> thread);
    std::shared_ptr<SynthThread> thread_;
};

}  // namespace klavion::ports
