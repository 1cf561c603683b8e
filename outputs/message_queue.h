#pragma once
// A bounded first-in first-out queue from exactly one thread to exactly one
// other. Neither side ever blocks, takes a lock or allocates: the window's
// thread puts MIDI messages in, the synthesizer's thread takes them out in
// the same order.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

#include "midi/message_time.h"

namespace klavion::outputs {

template <typename T, std::size_t Capacity>
class MessageQueue {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "Capacity must be a power of two");

public:
    // Producer only. False when the queue is full; the value is not stored.
    bool TryPush(const T& value)
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - headSeen_ == Capacity) {
            headSeen_ = head_.load(std::memory_order_acquire);
            if (tail - headSeen_ == Capacity)
                return false;
        }
        slots_[tail & (Capacity - 1)] = value;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer only. Empty when nothing is waiting.
    std::optional<T> TryPop()
    {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tailSeen_) {
            tailSeen_ = tail_.load(std::memory_order_acquire);
            if (head == tailSeen_)
                return std::nullopt;
        }
        const T value = slots_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return value;
    }

private:
    // Each side's index, and its copy of the other side's, on a cache line
    // of its own so that the two threads do not pull one line to and fro.
    static constexpr std::size_t Line = 64;
    alignas(Line) std::atomic<std::size_t> tail_{0};
    std::size_t headSeen_ = 0;  // producer's copy of head_
    alignas(Line) std::atomic<std::size_t> head_{0};
    std::size_t tailSeen_ = 0;  // consumer's copy of tail_
    alignas(Line) std::array<T, Capacity> slots_{};
};


// A short MIDI message as the queues carry it, with the time of the input
// event that caused it.
struct ShortMessage {
    std::uint8_t status, data1, data2;
    midi::Stamp when = 0;
    // Stands for messages that did not fit: every note off, on every
    // channel, in its place among the others.
    bool IsAllNotesOff() const { return status == 0; }
};

// The sender's side of a queue of MIDI messages that never blocks the
// window's thread: a message that does not fit is dropped, and an
// all-notes-off takes its place as soon as there is room again, so that no
// note whose release was dropped can hang.
template <std::size_t Capacity>
class MidiMessageQueue {
public:
    // Producer only. How many entries went in: 0, 1, or 2 with the
    // all-notes-off for what was dropped before.
    int Push(const ShortMessage& message)
    {
        int pushed = 0;
        if (lost_) {
            if (!queue_.TryPush({0, 0, 0, message.when}))
                return 0;
            lost_ = false;
            ++pushed;
        }
        if (queue_.TryPush(message))
            return pushed + 1;
        lost_ = true;
        return pushed;
    }

    // Consumer only.
    std::optional<ShortMessage> TryPop() { return queue_.TryPop(); }

private:
    MessageQueue<ShortMessage, Capacity> queue_;
    bool lost_ = false;  // the producer's
};

}  // namespace klavion::outputs
