/*
 * Checks how a message gets its time: an input event's 32-bit millisecond count becomes a
 * nanosecond stamp with the help of the current time, and messages made while that event's scope
 * is open take the stamp. Outside a scope they take the current time.
 */
#include <gtest/gtest.h>

#include "core/midi/message_time.h"

namespace klavion::test {
namespace {

using midi::Stamp;
constexpr Stamp Ms = 1'000'000;

struct EventTimeCase {
    const char* name;
    std::uint32_t eventMillis;
    Stamp now;
    Stamp expected;
};

// A steady clock a few days after boot, 0.3 ms into its millisecond.
constexpr Stamp Boot = 300'000'000 * Ms + 300'000;
constexpr auto BootMillis = static_cast<std::uint32_t>(Boot / Ms);

TEST(MessageTime, AnEventsOwnTimeBecomesItsStamp)
{
    // In the wrap case the clock's low 32 bits read 1 and the event's count is 0xFFFFFFFE, which
    // makes the event 3 ms old modulo 2^32; its stamp is the end of that millisecond, 0xFFFFFFFF.
    const EventTimeCase cases[] = {
        {"handled within its millisecond: when it was handled", BootMillis, Boot, Boot},
        {"handled 3 ms later: the end of its millisecond", BootMillis - 3, Boot, (BootMillis - 2) * Ms},
        {"the counter wrapped in between", 0xFFFFFFFEu, 0x100000001LL * Ms + 500'000, 0xFFFFFFFFLL * Ms},
        {"ahead of the clock: another clock's", BootMillis + 5, Boot, Boot},
        {"seconds old: another clock's", BootMillis - 5000, Boot, Boot},
        {"made up by the program, with no time", 0, Boot, Boot},
    };
    for (const EventTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(midi::StampOfEventMillis(c.eventMillis, c.now), c.expected);
    }
}

TEST(MessageTime, MessagesTakeTheInnermostEventsTimeElseNow)
{
    const Stamp before = midi::Now();
    EXPECT_GE(midi::MessageStamp(), before) << "no event: now";
    {
        const midi::InputEventScope outer(42);
        EXPECT_EQ(midi::MessageStamp(), 42);
        {
            const midi::InputEventScope inner(43);
            EXPECT_EQ(midi::MessageStamp(), 43);
        }
        // Closing the inner scope brings the outer event's time back rather than clearing it.
        EXPECT_EQ(midi::MessageStamp(), 42);
    }
    EXPECT_GE(midi::MessageStamp(), before);
}

}  // namespace
}  // namespace klavion::test
