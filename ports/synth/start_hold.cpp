#include "ports/synth/start_hold.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace klavion::ports::start_hold {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable released;
    std::optional<std::chrono::steady_clock::time_point> until;  // empty: not held
};

State& Get()
{
    static State state;
    return state;
}

}  // namespace

void Hold(std::chrono::milliseconds longest)
{
    std::lock_guard lock(Get().mutex);
    Get().until = std::chrono::steady_clock::now() + longest;
}

void Release()
{
    {
        std::lock_guard lock(Get().mutex);
        Get().until.reset();
    }
    Get().released.notify_all();
}

void Wait(const std::atomic<bool>& stopping)
{
    State& state = Get();
    std::unique_lock lock(state.mutex);
    while (state.until && !stopping.load(std::memory_order_acquire)) {
        const auto deadline = *state.until;
        if (state.released.wait_until(lock, deadline) == std::cv_status::timeout)
            state.until.reset();
    }
}

void Notify()
{
    // Taking the lock orders the flag the caller has set before the waiter's
    // next look at it.
    { std::lock_guard lock(Get().mutex); }
    Get().released.notify_all();
}

}  // namespace klavion::ports::start_hold
