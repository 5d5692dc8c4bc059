// Tests of ShellExecuteA in record-only mode: what is recorded and which requests are refused.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

INT_PTR Result(HINSTANCE instance) { return reinterpret_cast<INT_PTR>(instance); }

TEST(ShellExecute, RecordsOpenRequestsAndRefusesEmptyTargetsAndOtherVerbs) {
    setenv("ORVIK_SHELL_EXECUTE", "record", 1);
    Platform::ClearShellExecuteRequests();

    EXPECT_GT(Result(ShellExecuteA(nullptr, "open", "https://example.org/manual", nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    EXPECT_GT(Result(ShellExecuteA(nullptr, nullptr, "/data/manual.pdf", "--flag", "/data", SW_SHOW)), 32);
    EXPECT_EQ(Result(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_FNF);
    EXPECT_EQ(Result(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_FNF);
    EXPECT_EQ(Result(ShellExecuteA(nullptr, "print", "/data/manual.pdf", nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);

    const std::vector<Platform::SShellExecuteRequest> requests = Platform::GetShellExecuteRequests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].operation, "open");
    EXPECT_EQ(requests[0].file, "https://example.org/manual");
    EXPECT_EQ(requests[0].showCommand, SW_SHOWNORMAL);
    EXPECT_FALSE(requests[0].launched);
    EXPECT_EQ(requests[1].parameters, "--flag");
    EXPECT_EQ(requests[1].directory, "/data");
    EXPECT_EQ(requests[4].result, SE_ERR_NOASSOC);
    for (const auto& request : requests)
        EXPECT_FALSE(request.launched);

    Platform::ClearShellExecuteRequests();
    EXPECT_TRUE(Platform::GetShellExecuteRequests().empty());
}

// Outside record-only mode the request reaches xdg-open as one argument, never through a shell.
// A stand-in xdg-open on PATH writes its arguments into a FIFO that the test reads, so the test
// waits for the child by reading, not by sleeping.
TEST(ShellExecute, OpenStartsXdgOpenWithTheTargetAsItsOnlyArgument) {
    OrvikTest::CTemporaryFolder folder;
    const std::string fifo = folder.File("arguments");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream script(folder.File("xdg-open"));
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << fifo << "'\n";
    }
    ASSERT_EQ(chmod(folder.File("xdg-open").c_str(), 0700), 0);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", folder.Path().c_str(), 1);
    unsetenv("ORVIK_SHELL_EXECUTE");

    struct Case {
        const char* file;
        const char* arguments;
    };
    const Case cases[] = {
        {"https://example.org/a b;$(touch x)", "1|https://example.org/a b;$(touch x)|"},
        {"-manual.pdf", "1|./-manual.pdf|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Run from the temporary folder, where an injected command would leave its file.
        const HINSTANCE result = ShellExecuteA(nullptr, "open", c.file, nullptr, folder.Path().c_str(), SW_SHOWNORMAL);
        EXPECT_GT(Result(result), 32);
        const int reader = open(fifo.c_str(), O_RDONLY); // returns once the script has opened it
        ASSERT_GE(reader, 0);
        std::string arguments;
        char buffer[256];
        for (ssize_t count; (count = read(reader, buffer, sizeof buffer)) > 0;)
            arguments.append(buffer, static_cast<std::size_t>(count));
        close(reader);
        EXPECT_EQ(arguments, c.arguments);
    }
    EXPECT_TRUE(Platform::GetShellExecuteRequests().back().launched);
    setenv("PATH", oldPath.c_str(), 1);
    setenv("ORVIK_SHELL_EXECUTE", "record", 1);
    struct stat none {};
    EXPECT_NE(stat(folder.File("x").c_str(), &none), 0);
}

} // namespace
