// The output of the code under test that libFuzzer throws away, written in large blocks rather
// than a system call a piece.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace OrvikFuzz {

// The formula parser reports every syntax error through its runtime's display on the standard
// error stream, which is unbuffered: a report is half a dozen writes, and an invalid formula makes
// a report for every character the lexer skips, hundreds of writes for one input (a quarter of a
// skin parser run went into them). Asked to close a stream (-close_fd_mask: 1 the output, 2 the
// errors), libFuzzer points it at /dev/null and keeps its own reports on a copy, so buffering what
// then goes to /dev/null loses nothing. Call it from LLVMFuzzerInitialize, which runs before
// anything writes to the streams; the replay program passes no such flag here and buffers its
// error stream itself.
inline void BufferDiscardedOutput(int argc, char** argv) {
    constexpr const char kFlag[] = "-close_fd_mask=";
    constexpr std::size_t kFlagLength = sizeof(kFlag) - 1;
    long mask = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kFlag, kFlagLength) == 0)
            mask = std::strtol(argv[i] + kFlagLength, nullptr, 10);
    // Buffers of the process's own, so that no run allocates one on its first write.
    constexpr std::size_t kBufferSize = std::size_t{1} << 16;
    static char outputBuffer[kBufferSize];
    static char errorBuffer[kBufferSize];
    if ((mask & 1) != 0)
        std::setvbuf(stdout, outputBuffer, _IOFBF, kBufferSize);
    if ((mask & 2) != 0)
        std::setvbuf(stderr, errorBuffer, _IOFBF, kBufferSize);
}

} // namespace OrvikFuzz
