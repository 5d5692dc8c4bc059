// The default skin's show/hide choices are persistent: hidden in one instance's editor, a curve
// stays hidden in the instance that the host restores from its saved state.
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DefaultSkinTest::CEditedFilter;

TEST(DefaultSkinStateTest, AHiddenCurveStaysHiddenInTheRestoredInstance) {
    std::vector<BYTE> state;
    {
        CEditedFilter saved;
        ASSERT_TRUE(saved.IsOpen());
        auto* button = saved.ControlOf<Orvik::DataModel::GUIWidgets::CGUIInvisibleParamButton>("c5.visible");
        ASSERT_NE(nullptr, button);
        CEditedFilter::Click(*button);
        CEditedFilter::Settle(60);
        ASSERT_EQ(0.0f, saved.SkinObjects().FindParam("c5.visible")->GetValue());
        ASSERT_EQ(S_OK, OrvikTest::SaveState(*saved.Filter().GetOwner(), state));
        ASSERT_FALSE(state.empty());
    }
    CEditedFilter restored;
    ASSERT_TRUE(restored.IsOpen());
    ASSERT_EQ(1.0f, restored.SkinObjects().FindParam("c5.visible")->GetValue());
    ASSERT_EQ(S_OK, OrvikTest::LoadState(*restored.Filter().GetOwner(), state));
    CEditedFilter::Settle(60);
    EXPECT_EQ(0.0f, restored.SkinObjects().FindParam("c5.visible")->GetValue());
    EXPECT_EQ(1.0f, restored.SkinObjects().FindParam("c4.visible")->GetValue());
}

} // namespace
