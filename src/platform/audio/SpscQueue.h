#pragma once
// A bounded lock-free queue between exactly one producer thread and one
// consumer thread: the sound cues of the event thread on their way to the
// audio thread, which must never wait for a lock. Neither side ever blocks;
// a push into a full queue fails instead.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace platform::audio {

template <class T, std::size_t Capacity> class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                  "the capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    // Producer only. False, leaving the queue as it was, when it is full.
    bool tryPush(const T& value) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity)
            return false;
        slots_[head % Capacity] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer only. The oldest value, or nothing when the queue is empty.
    std::optional<T> tryPop() {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire))
            return std::nullopt;
        const T value = slots_[tail % Capacity];
        tail_.store(tail + 1, std::memory_order_release);
        return value;
    }

  private:
    // Apart, so the two threads do not share a cache line for their counters.
    alignas(64) std::atomic<std::size_t> head_{0}; // written by the producer
    alignas(64) std::atomic<std::size_t> tail_{0}; // written by the consumer
    std::array<T, Capacity> slots_{};
};

} // namespace platform::audio
