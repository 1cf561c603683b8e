#pragma once
// How often a helper process that ends unasked is started again: up to
// `most` times within any span of `within`, then no more, so that one that
// ends again at once every time (a broken installation, a server that
// throws it out) is not started in a loop. Plain rule, one thread.
#include <chrono>
#include <deque>

namespace klavion::ports {

class RestartLimit {
public:
    using Clock = std::chrono::steady_clock;

    RestartLimit(int most, Clock::duration within) : most_(most), within_(within) {}

    // True when a restart at `now` stays within the limit: it is counted.
    // False when `most` restarts happened within `within` before `now`.
    bool Allow(Clock::time_point now)
    {
        while (!recent_.empty() && now - recent_.front() >= within_)
            recent_.pop_front();
        if (static_cast<int>(recent_.size()) >= most_)
            return false;
        recent_.push_back(now);
        return true;
    }

private:
    int most_;
    Clock::duration within_;
    std::deque<Clock::time_point> recent_;  // the restarts within `within_`, oldest first
};

}  // namespace klavion::ports
