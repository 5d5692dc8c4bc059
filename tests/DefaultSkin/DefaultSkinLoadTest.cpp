// The factory default skin as every new instance shows it: loaded by the editor from the real data
// folder with nothing logged and no report box, then the spectrum of a 1 kHz tone on its graph,
// over the grid, between the two scales.
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/Core/MessageLog.h"

#include <gtest/gtest.h>

namespace {

using DefaultSkinTest::CEditedFilter;

TEST(DefaultSkinLoadTest, LoadsWithNothingLoggedAndNoReportBox) {
    Platform::Desktop::ClearModalRequests();
    CEditedFilter edited;
    ASSERT_TRUE(edited.IsOpen());
    for (const auto& message : edited.SkinWindow().GetMessageLog().GetMessages())
        ADD_FAILURE() << message.type << ": " << message.text.GetText();
    EXPECT_TRUE(Platform::Desktop::GetMessageBoxRequests().empty());
    EXPECT_STREQ("Default", edited.SkinWindow().GetSkinName());
    const auto image = edited.Capture(200, "default-skin.png");
    ASSERT_TRUE(image.has_value());
}

} // namespace
