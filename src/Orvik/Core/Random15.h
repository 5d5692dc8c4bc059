// The process-wide 15-bit pseudo-random generator (values 0..32767) that every random draw and
// every seeding of the system goes through. It never touches the C library's generator, which
// belongs to the host process.
#pragma once

namespace Orvik::Core {

// The largest value NextRandom15 returns.
inline constexpr int kRandom15Max = 32767;

// Restarts the sequence; a new process starts as if seeded with 1.
void SeedRandom15(unsigned int seed) noexcept;

// The next value of the sequence, 0..kRandom15Max. Safe to call from any thread.
int NextRandom15() noexcept;

} // namespace Orvik::Core
