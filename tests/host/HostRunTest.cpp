// Tests of the host program's outcomes that need no plug-in: help, version, wrong command lines
// and inputs or modules that cannot be used, each with its exit code and message; and what a run
// inside the calling process leaves mapped in it.
#include "HostRun.h"
#include "HostProgramRun.h"

#include "Support/MappedFiles.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using HostTest::ExitStatus;
using HostTest::RunExecutable;
using HostTest::RunHostProgram;
using HostTest::SProgramRun;
using HostTest::StartExecutable;

// Both calls run the host inside the test process, so the exit code is the return value of
// `RunHost` and the text comes from the temporary file passed as stdout.
TEST(HostRunTest, HelpAndVersionSucceed) {
    const SProgramRun help = RunHostProgram({"--help"});
    EXPECT_EQ(help.exitCode, SondrelHost::kExitSuccess);
    EXPECT_NE(help.out.find("usage: sondrel-host"), std::string::npos);
    const SProgramRun version = RunHostProgram({"--version"});
    EXPECT_EQ(version.exitCode, SondrelHost::kExitSuccess);
    // A search backwards from position 0 can match only at index 0, so a result of 0 means that
    // the output begins with the name; the version after it is left open.
    EXPECT_EQ(version.out.rfind("sondrel-host ", 0), 0u);
}

// "zero" is text where `--block` takes a number. The message has to quote both the value and the
// option, and it belongs on stderr alone: stdout stays empty.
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host opens it.
    std::ofstream(text) << "not audio";
    const std::string missing = folder.File("missing.wav");
    const std::string state = folder.File("missing.state");
    const std::string wide = folder.File("wide.wav");
    // libsndfile needs the format, channel count and rate filled in before it opens a file for
    // writing. Closing without writing a frame leaves a valid WAV header with 9 channels, one
    // above the limit of 8, so this case gets past the format check that stops `notes.wav` and
    // fails on its channel count.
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
    // The reason is looked for directly after the "sondrel-host: " prefix, as a substring, so more
    // text may follow it. These failures give `kExitFailure`, unlike a malformed command line,
    // which gives `kExitUsage`.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const SProgramRun run = RunHostProgram(testCase.arguments);
        EXPECT_EQ(run.exitCode, SondrelHost::kExitFailure);
        EXPECT_NE(run.err.find("sondrel-host: " + testCase.reason), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// The output names the input in three ways: by the same path, through a symbolic link and through
// a hard link. Comparing path strings would find only the first, and resolving links would still
// miss the hard link, which is a second name of equal standing for the same file. The input is not
// audio, so a host that read it first would report that instead of the expected message.
TEST(HostRunTest, RefusesAnOutputThatIsTheInputBeforeReadingIt) {
    OrvikTest::CTemporaryFolder folder;
    const std::string input = folder.File("in.wav");
    std::ofstream(input) << "the user's recording";
    // The relative target is resolved from the folder that holds the link, so it does not depend
    // on the directory the test runs in.
    ASSERT_EQ(symlink("in.wav", folder.File("link.wav").c_str()), 0);
    ASSERT_EQ(link(input.c_str(), folder.File("hard.wav").c_str()), 0);
    for (const std::string& out : {input, folder.File("link.wav"), folder.File("hard.wav")}) {
        SCOPED_TRACE(out);
        const SProgramRun run = RunHostProgram({input, "--out", out, "--registry", folder.Path()});
        EXPECT_EQ(run.exitCode, SondrelHost::kExitFailure);
        EXPECT_NE(run.err.find("sondrel-host: the output file '" + out + "' is the input file '" + input + "'"),
                  std::string::npos)
            << run.err;
        // Read again after each attempt, so that an input truncated or overwritten by the host is
        // reported under the output name that caused it.
        std::ifstream file(input);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
                  "the user's recording");
    }
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(HostRunTest, TheProgramsExitStatusTellsFailureFromMisuse) {
    OrvikTest::CTemporaryFolder folder;
    const std::string errFile = folder.File("stderr.txt");
    const std::string missing = folder.File("missing.flac");
    // Each run truncates `errFile`, so the message of this one is read before the next program
    // starts.
    EXPECT_EQ(RunExecutable({missing.c_str()}, errFile), SondrelHost::kExitFailure);
    std::ifstream err(errFile);
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line, "sondrel-host: cannot open '" + missing + "': No such file or directory");
    EXPECT_EQ(RunExecutable({"--no-such-option"}, errFile), SondrelHost::kExitUsage);
    EXPECT_EQ(RunExecutable({"--help"}, errFile), SondrelHost::kExitSuccess);
}

// Hosts started together, each registering the module into one registry, all run, and leave the
// registry as one host alone leaves it. The children get a deadline, so the test ends in bounded
// time even if registration hangs.
TEST(HostRunTest, HostsRegisteringIntoOneRegistryAtOnceAllSucceed) {
    constexpr int kHosts = 16;
    constexpr auto kDeadline = std::chrono::seconds(120);
    OrvikTest::CTemporaryFolder alone;
    OrvikTest::CTemporaryFolder shared;
    // The plug-in's own per-user files go into the test's folder too.
    setenv("ORVIK_APPDATA_DIR", shared.Path().c_str(), 1);
    const std::vector<const char*> arguments = {"--register", "--seconds", "0.05", "--no-progress", "--registry"};
    // The vector holds a pointer into `folder`, not a copy, so it is valid only while that string
    // lives. The callers use it up within the same expression, and a spawned process has its own
    // copy of the arguments.
    auto withRegistry = [&](const std::string& folder) {
        std::vector<const char*> all = arguments;
        all.push_back(folder.c_str());
        return all;
    };
    // One host runs to its end by itself first; its registry is the reference for the comparison
    // at the end of the test.
    ASSERT_EQ(RunExecutable(withRegistry(alone.Path()), alone.File("stderr.txt")), SondrelHost::kExitSuccess)
        << FileText(alone.File("stderr.txt"));

    std::vector<pid_t> hosts;
    for (int i = 0; i < kHosts; ++i) {
        hosts.push_back(
            StartExecutable(withRegistry(shared.Path()), shared.File("stderr" + std::to_string(i) + ".txt")));
        ASSERT_GT(hosts.back(), 0);
    }
    // A watchdog kills the hosts that are still running at the deadline.
    std::mutex lock;
    std::condition_variable allEnded;
    bool ended = false;
    bool killed = false;
    // `waitpid` below has no timeout, so this thread is what bounds the wait: a killed host makes
    // `waitpid` return, with -1 recorded as its status. The predicate also covers hosts that all
    // ended before the wait began, and spurious wake-ups.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> guard(lock);
        if (!allEnded.wait_for(guard, kDeadline, [&] { return ended; })) {
            killed = true;
            for (const pid_t host : hosts)
                kill(host, SIGKILL);
        }
    });
    std::vector<int> statuses;
    for (const pid_t host : hosts) {
        int status = 0;
        waitpid(host, &status, 0);
        statuses.push_back(ExitStatus(status));
    }
    {
        // Setting the flag under the lock keeps the change from falling between the watchdog's
        // test of it and its going to sleep, where the notification would be lost.
        std::lock_guard<std::mutex> guard(lock);
        ended = true;
    }
    allEnded.notify_one();
    // The join comes before the assertions that can leave the test, because destroying a joinable
    // thread terminates the process. It also makes `killed` readable without the lock.
    watchdog.join();
    unsetenv("ORVIK_APPDATA_DIR");
    ASSERT_FALSE(killed) << "hosts still running at the deadline";
    for (int i = 0; i < kHosts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(statuses[static_cast<std::size_t>(i)], SondrelHost::kExitSuccess)
            << FileText(shared.File("stderr" + std::to_string(i) + ".txt"));
    }
    // Comparing the whole text finds entries that were lost, doubled or reordered even when all
    // hosts reported success.
    EXPECT_EQ(FileText(shared.File("classes-root.reg")), FileText(alone.File("classes-root.reg")));
}

TEST(HostRunTest, ASignalRemovesTheTemporaryOutputsAndSetsTheExitStatus) {
    const int signals[] = {SIGINT, SIGTERM};
    for (int signalNumber : signals) {
        SCOPED_TRACE(signalNumber);
        OrvikTest::CTemporaryFolder folder;
        // The output gets a folder to itself, so the stderr file and the registry beside it do not
        // count when the folder is checked for being empty.
        const std::string outFolder = folder.File("out");
        std::filesystem::create_directory(outFolder);
        const std::string out = outFolder + "/o.wav";
        setenv("ORVIK_APPDATA_DIR", folder.Path().c_str(), 1);
        // The output's temporary file is known to exist once something is written into it.
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // The watch is in place before the program starts, so its first write cannot be missed.
        // The day of signal asked for below keeps the run going until the signal arrives.
        ASSERT_GE(inotify_add_watch(watch, outFolder.c_str(), IN_MODIFY), 0);
        const pid_t child = StartExecutable({"--module", SONDREL_TEST_MODULE, "--registry", folder.Path().c_str(),
                                             "--seconds", "86400", "--out", out.c_str()},
                                            folder.File("stderr.txt"));
        unsetenv("ORVIK_APPDATA_DIR");
        ASSERT_GT(child, 0);
        char events[4096];
        // Blocks until something in the folder is written to. The result is checked without
        // leaving the test, so the child is still signalled and reaped.
        const ssize_t got = read(watch, events, sizeof events);
        close(watch);
        EXPECT_GT(got, 0);
        kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The program has to catch the signal, tidy up and exit by itself; death by the signal
        // would fail here. The status follows the shell convention: 130 for SIGINT (2) and 143 for
        // SIGTERM (15).
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
        // The child has ended by now, so no removal can still be under way; neither a temporary
        // file nor `o.wav` may remain.
        EXPECT_TRUE(std::filesystem::is_empty(outFolder));
    }
}

// The software renderer is loaded when something first draws in 3D: a run of the built-in signal
// draws nothing, so it maps neither the renderer nor GLU (nor what they bring).
TEST(HostRunInProcessTest, ARunThatDrawsNothingMapsNoSoftwareRenderer) {
    // Mappings belong to the whole process, so a renderer loaded by an earlier test would be found
    // here whatever this run does.
    if (OrvikTest::IsFileMapped("libOSMesa.so"))
        GTEST_SKIP() << "an earlier test of this process drew in 3D";
    OrvikTest::CTemporaryFolder folder;
    setenv("ORVIK_APPDATA_DIR", folder.Path().c_str(), 1);
    SondrelHost::SHostOptions options;
    options.modulePath = SONDREL_TEST_MODULE;
    options.registryFolder = folder.Path();
    options.seconds = 0.5;
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    const int exitCode = SondrelHost::RunHostWithOptions(options, sink, sink);
    std::fclose(sink);
    unsetenv("ORVIK_APPDATA_DIR");
    ASSERT_EQ(exitCode, SondrelHost::kExitSuccess);
    // A library that a run must have mapped serves as the control: if the lookup found nothing at
    // all, the checks for absence below would pass without proving anything.
    ASSERT_TRUE(OrvikTest::IsFileMapped("libOrvikPlatform.so")) << "the maps are not read as they are laid out";
    for (const char* library : {"libOSMesa.so", "libGLU.so", "libOpenGL.so", "libGL.so", "libLLVM"})
        EXPECT_FALSE(OrvikTest::IsFileMapped(library)) << library;
}

} // namespace
