// Tests of the private-font helpers: a font file is added for this process and removed again.
#include "Orvik/System/PrivateFonts.h"

#include <gtest/gtest.h>

namespace {
// Installed with the build's packages (fonts-dejavu-core).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
} // namespace

TEST(PrivateFonts, AddedFontIsRemovedByOneRemove) {
    ASSERT_TRUE(Orvik::System::AddPrivateFont(kFontFile));
    EXPECT_NE(Orvik::System::RemovePrivateFont(kFontFile), 0);
    EXPECT_EQ(Orvik::System::RemovePrivateFont(kFontFile), 0);
}

TEST(PrivateFonts, MissingFileAddsNothing) {
    EXPECT_FALSE(Orvik::System::AddPrivateFont("/nonexistent/folder/font.ttf"));
    EXPECT_EQ(Orvik::System::RemovePrivateFont("/nonexistent/folder/font.ttf"), 0);
}
