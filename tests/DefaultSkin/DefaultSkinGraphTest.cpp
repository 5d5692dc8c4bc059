// The default skin's graph as a user sees it after a 1 kHz tone went through the filter: the
// channel-1 curves peak at the tone's column at the level the curves hold there, over the grid and
// between both scales; and a curve's show/hide button takes its colour off the graph and back.
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using DefaultSkinTest::CEditedFilter;
using Platform::Desktop::SImage;
using namespace DefaultSkinTest::Graph;

// The colour of the grid's lines.
constexpr COLORREF kGridColour = RGB(0x2C, 0x32, 0x3C);

class DefaultSkinGraphTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(edited.IsOpen());
        ASSERT_TRUE(edited.Start());
        ASSERT_TRUE(edited.Stream(16384));
    }
    // The highest pixel of `colour` within a few columns of the tone, as (column, row) in the graph.
    static std::optional<POINT> Peak(const SImage& image, POINT graph, COLORREF colour) {
        return PeakNear(image, graph, colour, DefaultSkinTest::kTone);
    }
    // The loudest level the channel-1 curves hold near `column`, as the skin's model has them.
    double Channel1Level(int column) {
        Orvik::SkinEngine::ISkinDynamicObjectsDictionary* objects = &edited.SkinObjects();
        double level = kMinLevel;
        for (const char* id : {"dsp.output_curve0", "dsp.output_curve1", "dsp.output_curve2"}) {
            const auto* curve = objects->FindReadOnlyCurve(id);
            EXPECT_NE(nullptr, curve) << id;
            if (curve != nullptr)
                level =
                    std::max<double>(level, curve->GetValue().GetValue(static_cast<float>(ColumnFrequency(column))));
        }
        return level;
    }

    CEditedFilter edited;
};

TEST_F(DefaultSkinGraphTest, ChannelOneCurvesPeakAtTheTonesColumnAndLevelOverTheGridAndScales) {
    const auto image = edited.Capture(300, "default-skin-tone.png");
    ASSERT_TRUE(image.has_value());
    const auto graph = FindGraph(*image);
    ASSERT_TRUE(graph.has_value()) << "no grid";

    const auto peak = Peak(*image, *graph, kChannel1Colour);
    ASSERT_TRUE(peak.has_value()) << "no channel-1 curve at the tone";
    EXPECT_NEAR(peak->x, FrequencyColumn(DefaultSkinTest::kTone), 3);
    const double level = Channel1Level(peak->x);
    EXPECT_GT(level, -20.0) << "a half-scale tone";
    EXPECT_NEAR(peak->y, LevelRow(level), 3.0);

    // The grid's lines at every tenth of the level axis (13 positions from -120 dB), away from the
    // curves: at the graph's right end, where the tone leaves only the floor.
    for (int step = 1; step < 12; ++step) {
        const int row = static_cast<int>(LevelRow(kMaxLevel - 10.0 * step) + 0.5);
        SCOPED_TRACE(row);
        bool line = false;
        for (int y = row - 1; y <= row + 1; ++y)
            line = line || IsNear(image->At(graph->x + kGraphWidth - 40, graph->y + y), kGridColour, 4);
        EXPECT_TRUE(line);
    }
    // Both scales label the grid's lines: each label's text is centred on its line, the level labels
    // (every 10 dB) left of the graph, the frequency labels (12 positions from 10 Hz) under it.
    const auto isText = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image->width && y < image->height && GetRValue(image->At(x, y)) > 120 &&
               GetGValue(image->At(x, y)) > 120;
    };
    for (int step = 0; step <= 12; ++step) {
        const int row = graph->y + static_cast<int>(LevelRow(kMaxLevel - 10.0 * step) + 0.5);
        SCOPED_TRACE(row);
        int top = image->height, bottom = -1;
        for (int y = row - 10; y <= row + 10; ++y)
            for (int x = graph->x - 44; x < graph->x - 8; ++x) // clear of the first frequency label
                if (isText(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, 0) << "no level label";
        EXPECT_NEAR((top + bottom) / 2.0, row, 2.5);
    }
    for (int step = 0; step < 12; ++step) {
        const int column = graph->x + static_cast<int>(step / 11.0 * (kGraphWidth - 1) + 0.5);
        SCOPED_TRACE(column);
        int left = image->width, right = -1;
        for (int x = column - 24; x <= column + 24; ++x)
            for (int y = graph->y + kGraphHeight + 1; y < graph->y + kGraphHeight + 20; ++y)
                if (isText(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "no frequency label";
        EXPECT_NEAR((left + right) / 2.0, column, 2.5);
    }
}

// Channel 1's curves are drawn over the others, so hiding them uncovers channel 2's, equal to them
// for the same tone on both channels: with channel 1's three buttons clicked, its colour leaves the
// graph; clicked again, it comes back.
TEST_F(DefaultSkinGraphTest, ShowHideButtonsTakeACurvesColourOffTheGraphAndBack) {
    using Orvik::DataModel::GUIWidgets::CGUIInvisibleParamButton;
    std::vector<CGUIInvisibleParamButton*> buttons;
    for (const char* id : {"c0.visible", "c1.visible", "c2.visible"}) {
        buttons.push_back(edited.ControlOf<CGUIInvisibleParamButton>(id));
        ASSERT_NE(nullptr, buttons.back()) << id;
    }
    const auto shown = edited.Capture(300);
    ASSERT_TRUE(shown.has_value());
    const auto graph = FindGraph(*shown);
    ASSERT_TRUE(graph.has_value());
    ASSERT_TRUE(Peak(*shown, *graph, kChannel1Colour).has_value());

    for (CGUIInvisibleParamButton* button : buttons)
        CEditedFilter::Click(*button);
    EXPECT_EQ(0.0f, edited.SkinObjects().FindParam("c0.visible")->GetValue());
    const auto hidden = edited.Capture(100, "default-skin-hidden.png");
    ASSERT_TRUE(hidden.has_value());
    EXPECT_FALSE(Peak(*hidden, *graph, kChannel1Colour).has_value());
    EXPECT_TRUE(Peak(*hidden, *graph, kChannel2Colour).has_value()) << "channel 2's curves show";

    for (CGUIInvisibleParamButton* button : buttons)
        CEditedFilter::Click(*button);
    const auto again = edited.Capture(100);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(Peak(*again, *graph, kChannel1Colour).has_value());
}

} // namespace
