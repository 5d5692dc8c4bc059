// The other instances' tracks in the default skin: instance A chooses send slot 1 in its skin and
// a 1 kHz tone goes through A only; instance B's skin then holds "shared.track1" peaking at the
// tone and draws it in the track's colour at the tone's column.
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using DefaultSkinTest::CEditedFilter;

using namespace DefaultSkinTest::Graph;

class DefaultSkinTracksTest : public testing::Test {
protected:
    DefaultSkinTracksTest() { Platform::Desktop::SetModalResponder(responder); }
    ~DefaultSkinTracksTest() override { Platform::Desktop::SetModalResponder(nullptr); }

    std::shared_ptr<Platform::Desktop::CScriptedResponder> responder =
        std::make_shared<Platform::Desktop::CScriptedResponder>();
    CEditedFilter sender{0};
    CEditedFilter viewer{920};
};

TEST_F(DefaultSkinTracksTest, AnotherInstancesSpectrumShowsAsTrackOne) {
    ASSERT_TRUE(sender.IsOpen() && viewer.IsOpen());
    auto* slot = sender.ControlOf<Orvik::DataModel::GUIWidgets::CGUIImageParamDropDownList>("track.send_slot");
    ASSERT_NE(nullptr, slot);
    responder->QueueMenu(std::vector<std::string>{"1"});
    CEditedFilter::Click(*slot);
    // The choice reaches the instance model's param on the model thread.
    float slotValue = -1.0f;
    ASSERT_TRUE(sender.OnModelThread(
        [&] { slotValue = sender.InstanceModel()->GetObjects()->FindReadOnlyParam("send_slot")->GetValue(); }));
    EXPECT_EQ(1.0f, slotValue);

    // The tone goes through the sender, round after round, until the viewer's skin holds it.
    const auto* track = viewer.SkinObjects().FindReadOnlyCurve("shared.track1");
    ASSERT_NE(nullptr, track);
    ASSERT_TRUE(sender.Start());
    for (int round = 0; round < 100 && track->GetValue().GetValue(DefaultSkinTest::kTone) < -30.0f; ++round) {
        ASSERT_TRUE(sender.Stream(2048));
        CEditedFilter::Settle(20);
        ASSERT_TRUE(sender.OnModelThread([] {}));
        CEditedFilter::Settle(20);
    }
    const auto image = viewer.Capture(100, "default-skin-track.png");
    ASSERT_TRUE(image.has_value());
    const float atTone = track->GetValue().GetValue(static_cast<float>(DefaultSkinTest::kTone));
    EXPECT_GT(atTone, -30.0f);
    EXPECT_GT(atTone, track->GetValue().GetValue(300.0f) + 30.0f) << "a peak at the tone";
    for (const char* other : {"shared.track2", "shared.track3", "shared.track4"}) {
        const auto* quiet = viewer.SkinObjects().FindReadOnlyCurve(other);
        ASSERT_NE(nullptr, quiet) << other;
        EXPECT_EQ(-120.0f, quiet->GetValue().GetValue(static_cast<float>(DefaultSkinTest::kTone))) << other;
    }

    // The viewer's own curves lie on the floor (no audio went through it), so the track's colour
    // shows at the tone's column, high in the graph (its thin steep sides anti-aliased).
    const auto graph = FindGraph(*image);
    ASSERT_TRUE(graph.has_value());
    const auto drawn = PeakNear(*image, *graph, kTrack1Colour, DefaultSkinTest::kTone, 40);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_LT(drawn->y, LevelRow(-60.0));
}

} // namespace
