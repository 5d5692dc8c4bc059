// Tests of the module path: file names split at either separator, the executable's path, and a
// shared library that finds its own file rather than the executable's.
#include "Orvik/System/ModulePath.h"

#include "Orvik/System/ModulePathProbe/ModulePathProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Orvik::System::CModulePath;

namespace {

// The platform's own answer, which its tests check against the system.
std::string ExecutablePath() {
    char path[2048];
    // The call returns the number of characters written, without the terminator, so the string
    // gets exactly that length; a failed call returns 0 and gives an empty string.
    return std::string(path, GetModuleFileNameA(nullptr, path, sizeof path));
}

// A module handle is the base address of the loaded image, which the query reports as
// AllocationBase for an address inside it. The structure starts zeroed, so a failed query gives
// null.
HMODULE ModuleOf(const void* address) {
    MEMORY_BASIC_INFORMATION information{};
    VirtualQuery(address, &information, sizeof information);
    return static_cast<HMODULE>(information.AllocationBase);
}

} // namespace

TEST(ModulePath, FileNameIsThePartAfterTheLastSeparator) {
    struct SCase {
        const char* path;
        const char* fileName;
    };
    // The last separator of either kind decides, a path without one is a file name as a whole, and
    // a path that ends in one has an empty file name.
    const SCase cases[] = {
        {"/usr/lib/plugins/analyzer.so", "analyzer.so"},
        {"C:\\Program Files\\Host\\Plugins\\analyzer.dll", "analyzer.dll"},
        {"/mixed\\separators/last\\file.ext", "file.ext"},
        {"analyzer.dll", "analyzer.dll"},
        {"\\analyzer.dll", "analyzer.dll"},
        {"/folder/", ""},
        {"", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(CModulePath::FileNameOf(c.path), c.fileName);
    }
}

TEST(ModulePath, NullHandleStandsForTheExecutable) {
    CModulePath executable(nullptr);
    EXPECT_EQ(executable.GetModule(), GetModuleHandleA(nullptr));
    EXPECT_EQ(std::string(executable.GetPath()), ExecutablePath());
    // This is the name of the test executable itself, so renaming that target means changing this
    // line.
    EXPECT_STREQ(executable.GetFileName(), "FoundationTests");
}

TEST(ModulePath, OwnModuleLinkedIntoTheExecutableIsTheExecutable) {
    // The braces matter: with parentheses this line would declare a function instead of an object.
    CModulePath own{CModulePath::SOwnModule()};
    EXPECT_EQ(own.GetModule(), GetModuleHandleA(nullptr));
    EXPECT_EQ(std::string(own.GetPath()), ExecutablePath());
}

TEST(ModulePath, OwnModuleInsideASharedLibraryIsThatLibrary) {
    char buffer[2048];
    // A length below the buffer size proves that the path was not cut; the checks below compare it
    // whole.
    ASSERT_LT(OrvikModulePathProbeOwnPath(buffer, sizeof buffer), static_cast<int>(sizeof buffer));
    const std::string libraryPath = buffer;
    EXPECT_NE(libraryPath, ExecutablePath());
    ASSERT_FALSE(libraryPath.empty());
    EXPECT_EQ(libraryPath.front(), '/');
    EXPECT_STREQ(CModulePath::FileNameOf(libraryPath.c_str()), "libModulePathProbe.so");

    // The same library seen from outside, through its handle.
    CModulePath fromHandle(ModuleOf(OrvikModulePathProbeAddress()));
    EXPECT_NE(fromHandle.GetModule(), GetModuleHandleA(nullptr));
    EXPECT_EQ(std::string(fromHandle.GetPath()), libraryPath);
}

TEST(ModulePath, HandleThatIsNoModuleGivesAnEmptyPath) {
    // A live heap address is not null, so it does not select the executable, yet no module is
    // loaded there.
    auto notAModule = std::make_unique<int>(0);
    CModulePath path(reinterpret_cast<HMODULE>(notAModule.get()));
    EXPECT_STREQ(path.GetPath(), "");
    EXPECT_STREQ(path.GetFileName(), "");
}
