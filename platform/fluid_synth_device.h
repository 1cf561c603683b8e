#pragma once
// The built-in General MIDI synthesizer that stands behind the MIDI mapper.
// The sound device opens and the soundfont loads on a thread of its own so
// that the window never waits for them; messages sent meanwhile still take
// effect. A missing sound device or a broken soundfont is reported there, in
// one line on stderr, and the synthesizer stays silent.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/midi_output_device.h"

namespace klavion::platform {

class FluidSynthDevice final : public MidiOutputDevice {
public:
    struct Options {
        std::string soundFont;  // path of an .sf2 file
        bool withAudio = true;  // false: render offline with Render()
    };

    // Null when the synthesizer cannot be set up; `error` then says why.
    static std::unique_ptr<FluidSynthDevice> Create(const Options& options, std::string* error);
    ~FluidSynthDevice() override;

    void Send(std::uint32_t message) override;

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
    explicit FluidSynthDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace klavion::platform
