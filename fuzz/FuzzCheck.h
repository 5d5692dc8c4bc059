// The fuzz targets' check of an invariant, which fails loudly: the fuzzer looks for crashes.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace OrvikFuzz {

// Reports a broken invariant as a crash, which is what the fuzzer looks for.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        // The error stream may be buffered (the replay program, a discarded stream under
        // libFuzzer), and abort flushes nothing.
        std::fflush(stderr);
        std::abort();
    }
}

} // namespace OrvikFuzz
