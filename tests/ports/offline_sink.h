#pragma once
// An audio sink that the test renders itself, from its own thread, as a
// device's thread would: what the synthesizer makes can be looked at sample
// by sample, with no sound device.
#include <memory>
#include <mutex>
#include <vector>

#include "core/midi/message_time.h"
#include "ports/synth/synth_thread.h"

namespace klavion::test {

class OfflineAudio {
public:
    static constexpr int SampleRate = 48000;

    // What SynthThread::Options takes: the sink it opens renders through
    // Render().
    ports::SynthThread::SinkOpener Opener() const
    {
        return [state = state_](int, const ports::RenderPeriod& render, const ports::ServerConnection&,
                                std::string*) {
            std::lock_guard lock(state->mutex);
            state->render = render;
            return std::make_unique<ports::AudioSink>();
        };
    }

    // The left channel of `seconds` of sound, rendered in one period that
    // starts as long after now as it lasts: whatever was sent before plays
    // from its first frame.
    // Silence before the sink has opened.
    std::vector<float> Render(double seconds) const
    {
        const int frames = static_cast<int>(seconds * SampleRate);
        std::vector<float> left(frames), right(frames);
        std::lock_guard lock(state_->mutex);
        if (state_->render)
            state_->render(left.data(), right.data(), frames,
                           midi::Now() + static_cast<midi::Stamp>(seconds * 1'000'000'000));
        return left;
    }

private:
    struct State {
        std::mutex mutex;
        ports::RenderPeriod render;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace klavion::test
