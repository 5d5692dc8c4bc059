// Tests of the private-font stand-in: the list of added font files, one entry per add, and the
// files that are refused.
#include "Platform/Win32.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Installed with the build's packages (fonts-dejavu-core).
const std::string kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

TEST(Win32Fonts, AddsAFontFileUntilItIsRemoved) {
    ASSERT_EQ(AddFontResourceExA(kFontFile.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_EQ(Platform::GetPrivateFontFiles(), std::vector<std::string>{kFontFile});
    EXPECT_TRUE(RemoveFontResourceExA(kFontFile.c_str(), FR_PRIVATE, nullptr));
    EXPECT_TRUE(Platform::GetPrivateFontFiles().empty());
    EXPECT_FALSE(RemoveFontResourceExA(kFontFile.c_str(), FR_PRIVATE, nullptr));
}

TEST(Win32Fonts, EachAddIsUndoneByOneRemoveOfTheSameFile) {
    ASSERT_EQ(AddFontResourceExA(kFontFile.c_str(), FR_PRIVATE, nullptr), 1);
    ASSERT_EQ(AddFontResourceExA(kFontFile.c_str(), FR_PRIVATE, nullptr), 1);
    // Another path to the same file counts as the same file.
    const std::string otherPath = "/usr/share/fonts/truetype/dejavu/./DejaVuSans.ttf";
    EXPECT_TRUE(RemoveFontResourceExA(otherPath.c_str(), FR_PRIVATE, nullptr));
    EXPECT_EQ(Platform::GetPrivateFontFiles(), std::vector<std::string>{kFontFile});
    EXPECT_TRUE(RemoveFontResourceExA(kFontFile.c_str(), FR_PRIVATE, nullptr));
    EXPECT_TRUE(Platform::GetPrivateFontFiles().empty());
}

TEST(Win32Fonts, RefusesMissingFilesAndFilesThatHoldNoFont) {
    OrvikTest::CTemporaryFolder folder;
    const std::string notAFont = folder.File("notes.ttf");
    std::ofstream(notAFont) << "not a font\n";
    const std::string missing = folder.File("missing.ttf");
    for (const std::string& file : {notAFont, missing, std::string()}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(AddFontResourceExA(file.c_str(), FR_PRIVATE, nullptr), 0);
        EXPECT_FALSE(RemoveFontResourceExA(file.c_str(), FR_PRIVATE, nullptr));
    }
    EXPECT_EQ(AddFontResourceExA(nullptr, FR_PRIVATE, nullptr), 0);
    EXPECT_TRUE(Platform::GetPrivateFontFiles().empty());
}
