// The process-wide 15-bit generator: a linear congruential sequence whose bits 16..30 are drawn.
#include "Orvik/Core/Random15.h"

#include <atomic>
#include <cstdint>

namespace Orvik::Core {

namespace {

// Multiplier and increment of the classic 32-bit sequence whose draws span 0..32767.
constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;

std::atomic<std::uint32_t> g_state{1u};

} // namespace

void SeedRandom15(unsigned int seed) noexcept { g_state.store(seed, std::memory_order_relaxed); }

int NextRandom15() noexcept {
    std::uint32_t current = g_state.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = current * kMultiplier + kIncrement;
    } while (!g_state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

} // namespace Orvik::Core
