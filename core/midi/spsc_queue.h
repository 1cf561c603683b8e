#pragma once
// A bounded first-in first-out queue from exactly one thread to exactly one
// other. Neither side ever blocks, takes a lock or allocates.
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace klavion::midi {

template <typename T, std::size_t Capacity>
class SpscQueue {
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

}  // namespace klavion::midi
