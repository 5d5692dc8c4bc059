// Test helper: runs the host program in-process with a command line and captures what it writes
// to stdout and stderr.
#pragma once

#include "HostRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace HostTest {

// Everything written to `file` so far; the file stays open.
inline std::string ReadBack(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    return text;
}

struct SProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// argv[0] is added; the arguments follow it.
inline SProgramRun RunHostProgram(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"sondrel-host"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    SProgramRun run;
    run.exitCode = SondrelHost::RunHost(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = ReadBack(out);
    run.err = ReadBack(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

} // namespace HostTest
