#pragma once
// The built-in General MIDI synthesizer that stands behind the MIDI mapper.
// The soundfont loads on a thread of its own so that the window never waits
// for it; messages sent meanwhile still take effect once it is loaded.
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

    // Null when no audio output can be opened; `error` then says why.
    static std::unique_ptr<FluidSynthDevice> Create(const Options& options, std::string* error);
    ~FluidSynthDevice() override;

    void Send(std::uint32_t message) override;

    // Blocks until the soundfont has loaded or failed to; true when loaded.
    bool WaitUntilLoaded();
    // Program (preset number) that `channel` plays, as the synthesizer sees it.
    int ProgramOf(int channel) const;
    // Renders `frames` stereo frames; only for a device made without audio.
    void Render(float* left, float* right, int frames);
    int SampleRate() const;

private:
    struct Impl;
    explicit FluidSynthDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace klavion::platform
