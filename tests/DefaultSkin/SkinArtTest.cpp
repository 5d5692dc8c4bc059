// The default skin's picture program: two runs write the same bytes, and the knob's strip is what
// the skin reads: 64 vertical frames with alpha, anti-aliased edges, and a different picture per
// frame.
#include "Platform/Desktop/Images.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with the folder to write; its exit status, or -1 when it did not end normally.
int RunSkinArt(const std::string& folder) {
    std::vector<char*> arguments = {const_cast<char*>(SKINART_PROGRAM), const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, SKINART_PROGRAM, nullptr, nullptr, arguments.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SkinArtTest, TwoRunsWriteTheSameBytes) {
    OrvikTest::CTemporaryFolder folder;
    const std::string first = folder.File("first");
    const std::string second = folder.File("second");
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    ASSERT_EQ(0, RunSkinArt(first));
    ASSERT_EQ(0, RunSkinArt(second));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(first))
        names.insert(entry.path().filename().string());
    EXPECT_TRUE(names.count("knob.png") && names.count("knob_hover.png"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Bytes(first + "/" + name).empty());
        EXPECT_EQ(Bytes(first + "/" + name), Bytes(second + "/" + name));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(second),
                                                                   std::filesystem::directory_iterator())));
}

TEST(SkinArtTest, TheKnobIsAStripOf64AntiAliasedFramesWithAlpha) {
    OrvikTest::CTemporaryFolder folder;
    ASSERT_EQ(0, RunSkinArt(folder.Path()));
    const auto knob = Platform::Desktop::LoadPng(folder.File("knob.png"));
    ASSERT_TRUE(knob.has_value());
    constexpr int kFrames = 64;
    ASSERT_EQ(0, knob->height % kFrames);
    const int frameHeight = knob->height / kFrames;
    EXPECT_EQ(knob->width, frameHeight) << "square frames, stacked";

    std::set<int> alphas;
    for (std::size_t i = 3; i < knob->pixels.size(); i += 4)
        alphas.insert(knob->pixels[i]);
    EXPECT_TRUE(alphas.count(0)) << "transparent corners";
    EXPECT_TRUE(alphas.count(255)) << "an opaque cap";
    EXPECT_GT(alphas.size(), 16u) << "soft edges";

    // Every frame differs from the one before: the pointer turns with the value.
    const std::size_t frameBytes = static_cast<std::size_t>(4) * knob->width * frameHeight;
    for (int frame = 1; frame < kFrames; ++frame) {
        const auto start = knob->pixels.begin() + static_cast<std::ptrdiff_t>(frame * frameBytes);
        EXPECT_FALSE(std::equal(start, start + static_cast<std::ptrdiff_t>(frameBytes),
                                start - static_cast<std::ptrdiff_t>(frameBytes)))
            << frame;
    }
}

} // namespace
