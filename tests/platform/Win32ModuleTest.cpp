// Tests of the module stand-ins: handles and absolute file paths of the executable and of a
// shared library, found from addresses inside them.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Addresses go through ModuleOf to a module handle and handles go through FileNameOf to a path,
// which is compared with what /proc/self/exe reports. The constant here is the known address
// inside the executable's own image. The tests share nothing else and can run in any order.
const int s_executableData = 1;

std::string ExecutablePath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // (-1) gives an empty path.
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

HMODULE ModuleOf(const void* address) {
    MEMORY_BASIC_INFORMATION information{};
    // VirtualQuery returns the number of bytes it filled in, so anything but the full size means
    // the address was not resolved.
    if (VirtualQuery(address, &information, sizeof information) != sizeof information)
        return nullptr;
    return static_cast<HMODULE>(information.AllocationBase);
}

std::string FileNameOf(HMODULE module) {
    char path[2048];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    return std::string(path, length);
}

} // namespace

TEST(Win32Module, ExecutableHandleIsTheModuleOfItsOwnData) {
    HMODULE executable = GetModuleHandleA(nullptr);
    ASSERT_NE(executable, nullptr);
    EXPECT_EQ(ModuleOf(&s_executableData), executable);
}

TEST(Win32Module, ExecutablePathIsAbsoluteForANullOrItsOwnHandle) {
    std::string expected = ExecutablePath();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), '/');
    EXPECT_EQ(FileNameOf(nullptr), expected);
    EXPECT_EQ(FileNameOf(GetModuleHandleA(nullptr)), expected);
}

TEST(Win32Module, LibraryIsFoundFromAnAddressInsideItWithItsAbsolutePath) {
    // The stand-in's own shared library.
    HMODULE library = ModuleOf(reinterpret_cast<const void*>(&GetModuleFileNameA));
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, GetModuleHandleA(nullptr));
    std::string path = FileNameOf(library);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("libOrvikPlatform.so"), std::string::npos) << path;
}

TEST(Win32Module, PathThatDoesNotFitIsCutAndTerminated) {
    std::string expected = ExecutablePath();
    char path[6];
    // The filler is non-zero, so a terminator at path[5] must have been written by the call.
    std::memset(path, 'x', sizeof path);
    // A cut path returns the buffer size, 6, although only 5 characters and the terminator fit.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), sizeof path);
    EXPECT_EQ(std::string(path), expected.substr(0, sizeof path - 1));
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 0), 0u);
}

TEST(Win32Module, AddressesOutsideModulesAreNotKnown) {
    auto heap = std::make_unique<int>(0);
    MEMORY_BASIC_INFORMATION information{};
    EXPECT_EQ(VirtualQuery(heap.get(), &information, sizeof information), 0u);
    // The address is a known one here; one byte too few for the structure is enough for refusal.
    EXPECT_EQ(VirtualQuery(&s_executableData, &information, sizeof information - 1), 0u);
    char path[64];
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(heap.get()), path, sizeof path), 0u);
}

TEST(Win32Module, ModulesAreNotLookedUpByName) { EXPECT_EQ(GetModuleHandleA("libOrvikPlatform.so"), nullptr); }
