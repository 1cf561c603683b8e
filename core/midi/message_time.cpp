#include "core/midi/message_time.h"

#include <chrono>

namespace klavion::midi {

namespace {

constexpr Stamp Millisecond = 1'000'000;
// Older than this, an event's time is taken for another clock's.
constexpr std::uint32_t LongestAgeMillis = 1000;
constexpr Stamp NoScope = INT64_MIN;

// The innermost scope's time on this thread.
thread_local Stamp current = NoScope;

}  // namespace

Stamp Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

InputEventScope::InputEventScope(Stamp when) : outer_(current)
{
    current = when;
}

InputEventScope::~InputEventScope()
{
    current = outer_;
}

Stamp MessageStamp()
{
    return current == NoScope ? Now() : current;
}

Stamp StampOfEventMillis(std::uint32_t eventMillis, Stamp now)
{
    // Unsigned subtraction: right across the counter's wrap every 49 days.
    const auto nowMillis = static_cast<std::uint32_t>(now / Millisecond);
    const std::uint32_t age = nowMillis - eventMillis;
    if (age >= LongestAgeMillis)
        return now;
    const Stamp endOfEventMilli = (now / Millisecond - age + 1) * Millisecond;
    return endOfEventMilli < now ? endOfEventMilli : now;
}

}  // namespace klavion::midi
