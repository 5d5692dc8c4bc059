// The fuzz targets that the replay program holds: each target's entry points under names of its
// own, so that one program replays every corpus (the build generates the table, fuzz/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>

namespace OrvikFuzz {

struct SReplayTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
    // The target's once-per-process set-up, or null where it has none.
    int (*initialize)(int* argc, char*** argv);
};

extern const SReplayTarget kReplayTargets[];
extern const std::size_t kReplayTargetCount;

} // namespace OrvikFuzz
