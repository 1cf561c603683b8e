#pragma once
// When rendering may rest. It rests once it has put out only silence for a
// tail long enough for a reverb to die away unheard, and wakes as soon as a
// message has been applied after it last looked. The synthesizer's thread
// calls Wake() after applying messages; the audio thread asks Enter() before
// each period and reports what came out with Rendered(). Neither waits.
#include <atomic>
#include <cstdint>
#include <optional>

namespace klavion::ports {

class RestGate {
public:
    // `tailFrames` of output below `silenceLevel` make rendering rest.
    RestGate(int tailFrames, float silenceLevel) : tailFrames_(tailFrames), silenceLevel_(silenceLevel) {}

    // Audio thread, before a period: nullopt while resting (render nothing);
    // otherwise the wake-up seen, for Rendered().
    std::optional<std::uint64_t> Enter() const
    {
        const std::uint64_t seen = wakeCount_.load(std::memory_order_acquire);
        if (sleepToken_.load(std::memory_order_relaxed) == seen)
            return std::nullopt;
        return seen;
    }

    // Audio thread, after a period of `frames` whose loudest sample was
    // `peak`. A message applied since `seen` has moved the wake count on:
    // no rest then.
    void Rendered(std::uint64_t seen, float peak, int frames)
    {
        if (peak > silenceLevel_) {
            silentFrames_ = 0;
        } else if ((silentFrames_ += frames) >= tailFrames_) {
            silentFrames_ = 0;
            sleepToken_.store(seen, std::memory_order_relaxed);
        }
    }

    // The synthesizer's thread, after applying messages: the next period
    // renders.
    void Wake() { wakeCount_.fetch_add(1, std::memory_order_release); }

    bool Resting() const { return sleepToken_.load() == wakeCount_.load(); }

private:
    const int tailFrames_;
    const float silenceLevel_;
    std::atomic<std::uint64_t> wakeCount_{0};
    std::atomic<std::uint64_t> sleepToken_{~std::uint64_t{0}};
    int silentFrames_ = 0;  // audio thread only
};

}  // namespace klavion::ports
