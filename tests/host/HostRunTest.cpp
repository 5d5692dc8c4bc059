// Tests of the host program's outcomes that need no plug-in: help, version, wrong command lines
// and inputs or modules that cannot be used, each with its exit code and message.
#include "HostRun.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadBack(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

SRun RunProgram(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "sondrel-host");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    SRun run;
    run.exitCode = SondrelHost::RunHost(static_cast<int>(arguments.size()), arguments.data(), out, err);
    run.out = ReadBack(out);
    run.err = ReadBack(err);
    return run;
}

TEST(HostRunTest, HelpAndVersionSucceed) {
    const SRun help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, SondrelHost::kExitSuccess);
    EXPECT_NE(help.out.find("usage: sondrel-host"), std::string::npos);
    const SRun version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, SondrelHost::kExitSuccess);
    EXPECT_EQ(version.out.rfind("sondrel-host ", 0), 0u);
}

TEST(HostRunTest, AWrongCommandLineExitsWithTheUsageCode) {
    const SRun run = RunProgram({"--block", "zero"});
    EXPECT_EQ(run.exitCode, SondrelHost::kExitUsage);
    EXPECT_NE(run.err.find("invalid value 'zero' for --block"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Try 'sondrel-host --help'."), std::string::npos);
    EXPECT_TRUE(run.out.empty());
}

TEST(HostRunTest, UnusableInputsAndModulesFailWithTheirReason) {
    OrvikTest::CTemporaryFolder folder;
    const std::string text = folder.File("notes.wav");
    std::ofstream(text) << "not audio";
    const std::string missing = folder.File("missing.wav");
    const std::string state = folder.File("missing.state");
    const struct {
        std::vector<const char*> arguments;
        std::string reason;
    } cases[] = {
        {{missing.c_str()}, "cannot read '" + missing + "'"},
        {{text.c_str()}, "cannot read '" + text + "'"},
        {{"--load-state", state.c_str()}, "cannot read '" + state + "'"},
        {{"--module", "/nonexistent/module.so", "--registry", folder.Path().c_str()},
         "cannot find the plug-in module '/nonexistent/module.so'"},
        {{"--module", NOT_A_PLUGIN_MODULE, "--registry", folder.Path().c_str()},
         std::string("'") + NOT_A_PLUGIN_MODULE + "' is not a plug-in module: it lacks the COM entry points"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const SRun run = RunProgram(testCase.arguments);
        EXPECT_EQ(run.exitCode, SondrelHost::kExitFailure);
        EXPECT_NE(run.err.find("sondrel-host: " + testCase.reason), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// The program itself, started as a shell would start it, reports through its exit status.
int RunExecutable(std::vector<const char*> arguments, const std::string& errFile) {
    arguments.insert(arguments.begin(), HOST_EXECUTABLE);
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, HOST_EXECUTABLE, &actions, nullptr,
                                    const_cast<char* const*>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostRunTest, TheProgramsExitStatusTellsFailureFromMisuse) {
    OrvikTest::CTemporaryFolder folder;
    const std::string errFile = folder.File("stderr.txt");
    const std::string missing = folder.File("missing.flac");
    EXPECT_EQ(RunExecutable({missing.c_str()}, errFile), SondrelHost::kExitFailure);
    std::ifstream err(errFile);
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line.rfind("sondrel-host: cannot read '" + missing + "'", 0), 0u) << line;
    EXPECT_EQ(RunExecutable({"--no-such-option"}, errFile), SondrelHost::kExitUsage);
    EXPECT_EQ(RunExecutable({"--help"}, errFile), SondrelHost::kExitSuccess);
}

} // namespace
