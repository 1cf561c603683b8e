#pragma once
// The built-in General MIDI synthesizer, the output a new user hears.
// The sound device opens and the soundfont loads on a thread of its own so
// that the window never waits for them; messages sent meanwhile still take
// effect. A missing sound device or a broken soundfont is reported there, in
// one line on stderr, and the synthesizer stays silent.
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

    // Null when the synthesizer cannot be set up; `error` then says why.
    static std::unique_ptr<FluidSynthOutput> Create(const Options& options, std::string* error);
    ~FluidSynthOutput() override;

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    std::string Trouble() const override;

    // Blocks until the sound device and soundfont are ready or have failed;
    // true when both are ready.
    bool WaitUntilLoaded();
    // Program (preset number) that `channel` plays, as the synthesizer sees it.
    int ProgramOf(int channel) const;
    // Renders `frames` stereo frames; only for a device made without audio.
    void Render(float* left, float* right, int frames);
    int SampleRate() const;
    // True while nothing sounds and rendering has stopped.
    bool Asleep() const;

private:
    struct Impl;
    explicit FluidSynthOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace klavion::outputs
