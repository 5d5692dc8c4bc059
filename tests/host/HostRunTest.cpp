// Tests of the host program's outcomes that need no plug-in: help, version, wrong command lines
// and inputs or modules that cannot be used, each with its exit code and message.
#include "HostProgramRun.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using HostTest::RunHostProgram;
using HostTest::SProgramRun;

TEST(HostRunTest, HelpAndVersionSucceed) {
    const SProgramRun help = RunHostProgram({"--help"});
    EXPECT_EQ(help.exitCode, SondrelHost::kExitSuccess);
    EXPECT_NE(help.out.find("usage: sondrel-host"), std::string::npos);
    const SProgramRun version = RunHostProgram({"--version"});
    EXPECT_EQ(version.exitCode, SondrelHost::kExitSuccess);
    EXPECT_EQ(version.out.rfind("sondrel-host ", 0), 0u);
}

TEST(HostRunTest, AWrongCommandLineExitsWithTheUsageCode) {
    const SProgramRun run = RunHostProgram({"--block", "zero"});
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
    const std::string wide = folder.File("wide.wav");
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    info.channels = 9;
    info.samplerate = 8000;
    sf_close(sf_open(wide.c_str(), SFM_WRITE, &info));
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{missing}, "cannot open '" + missing + "': No such file or directory"},
        {{text}, "cannot read '" + text + "': it is not an audio file in a format the host knows"},
        {{"--load-state", state}, "cannot read '" + state + "': No such file or directory"},
        {{wide}, "'" + wide + "' has 9 channels; the host streams at most 8"},
        {{"--module", "/nonexistent/module.so", "--registry", folder.Path()},
         "cannot find the plug-in module '/nonexistent/module.so'"},
        {{"--module", NOT_A_PLUGIN_MODULE, "--registry", folder.Path()},
         std::string("'") + NOT_A_PLUGIN_MODULE + "' is not a plug-in module: it lacks the COM entry points"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const SProgramRun run = RunHostProgram(testCase.arguments);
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
    EXPECT_EQ(line, "sondrel-host: cannot open '" + missing + "': No such file or directory");
    EXPECT_EQ(RunExecutable({"--no-such-option"}, errFile), SondrelHost::kExitUsage);
    EXPECT_EQ(RunExecutable({"--help"}, errFile), SondrelHost::kExitSuccess);
}

} // namespace
