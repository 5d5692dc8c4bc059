// Test helper: runs the host program in-process with a command line and captures what it writes
// to stdout and stderr, or starts the program itself as a shell would.
#pragma once

#include "HostRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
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

// Starts the program itself, as a shell would, with its stderr in `errFile`; its process id, or
// -1 when it could not be started.
inline pid_t StartExecutable(std::vector<const char*> arguments, const std::string& errFile) {
    arguments.insert(arguments.begin(), HOST_EXECUTABLE);
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, HOST_EXECUTABLE, &actions, nullptr, const_cast<char* const*>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

inline int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The program itself reports through its exit status.
inline int RunExecutable(std::vector<const char*> arguments, const std::string& errFile) {
    const pid_t child = StartExecutable(std::move(arguments), errFile);
    if (child < 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return ExitStatus(status);
}

} // namespace HostTest
