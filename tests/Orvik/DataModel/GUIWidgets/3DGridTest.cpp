// Tests of the 3D grid through GL's feedback mode on Mesa: three families of lines in the planes
// through the default positions, walking outward from them every 1 / (visible positions - 1),
// a quarter step of slack at the ends, no drawing at all for an axis of one position, bounded
// work for far defaults and fine axes, its colour, and when it tells its view that it changed.
#include "Orvik/DataModel/GUIWidgets/3DGrid.h"

#include "Orvik/DataModel/Objects/ParamInfo.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/OpenGL/OpenGLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using OpenGLTest::IsAt;
using OpenGLTest::SFeedback;
using OpenGLTest::SPrimitive;
using Orvik::DataModel::GUIWidgets::C3DGrid;
using Orvik::DataModel::Objects::CParamInfo;

namespace {

// Float descriptions from 0 to 1, default 0, so positions equal values.
class ThreeDGrids : public GUITest::CGUIWindowTest {
protected:
    ThreeDGrids() : context(TopLevel()) {}

    SFeedback Record() {
        return OpenGLTest::RecordFeedback([this] { grid.Render(); });
    }

    OpenGLTest::CCurrentContext context;
    CParamInfo xInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    CParamInfo yInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    CParamInfo zInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    C3DGrid grid{xInfo, yInfo, zInfo};
};

// The lines of one family, by the coordinate that walks: each position gives two lines, the x
// family's parallel to y (plane z = z0) then to z (plane y = y0), the y family's parallel to x then
// to z, the z family's parallel to y then to x.
struct SFamilyLines {
    std::vector<float> parallelToFirst;
    std::vector<float> parallelToSecond;
};

int DirectionOf(const SPrimitive& line) {
    const float deltas[] = {std::abs(line.vertices[1].x - line.vertices[0].x),
                            std::abs(line.vertices[1].y - line.vertices[0].y),
                            std::abs(line.vertices[1].z - line.vertices[0].z)};
    return static_cast<int>(std::max_element(std::begin(deltas), std::end(deltas)) - std::begin(deltas));
}

// The family of each pair of lines follows from their two directions; `axis` 0, 1 or 2.
SFamilyLines LinesAcross(const SFeedback& feedback, int axis) {
    static constexpr std::array<std::array<int, 2>, 3> kDirections{{{1, 2}, {0, 2}, {1, 0}}};
    const std::vector<SPrimitive> lines = feedback.Of(GL_LINE_TOKEN);
    EXPECT_EQ(lines.size() % 2, 0u);
    SFamilyLines family;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (std::array<int, 2>{DirectionOf(lines[i]), DirectionOf(lines[i + 1])} != kDirections[axis])
            continue;
        const auto walking = [axis](const SPrimitive& line) {
            return axis == 0 ? line.vertices[0].x : axis == 1 ? line.vertices[0].y : line.vertices[0].z;
        };
        family.parallelToFirst.push_back(walking(lines[i]));
        family.parallelToSecond.push_back(walking(lines[i + 1]));
    }
    return family;
}

std::vector<float> Steps(float from, float step, int count) {
    std::vector<float> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(from + step * static_cast<float>(i));
    return steps;
}

void ExpectPositions(std::vector<float> actual, std::vector<float> expected) {
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
}

} // namespace

TEST_F(ThreeDGrids, DrawElevenLinesPerFamilyAndPlaneOverTheFullRangeStartingAtTheOrigin) {
    const SFeedback feedback = Record();
    EXPECT_EQ(feedback.Count(GL_LINE_TOKEN), 66);
    EXPECT_EQ(feedback.primitives.size(), 66u);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const SFamilyLines lines = LinesAcross(feedback, axis);
        ExpectPositions(lines.parallelToFirst, Steps(0, 0.1f, 11));
        ExpectPositions(lines.parallelToSecond, Steps(0, 0.1f, 11));
    }
    // The first line of the x family: at the origin, from y start to y end in the plane z = 0.
    const SPrimitive& first = feedback.primitives.front();
    EXPECT_TRUE(IsAt(first.vertices[0], 0, 0, 0));
    EXPECT_TRUE(IsAt(first.vertices[1], 0, 1, 0));
    EXPECT_NEAR(first.vertices[0].red, 225 / 255.0f, 1e-6f);
    EXPECT_NEAR(first.vertices[0].green, 225 / 255.0f, 1e-6f);
    EXPECT_NEAR(first.vertices[0].blue, 225 / 255.0f, 1e-6f);
    EXPECT_NEAR(first.vertices[0].alpha, 1.0f, 1e-6f);
}

TEST_F(ThreeDGrids, WalkOutwardFromADefaultInTheMiddleSoALinePassesThroughIt) {
    xInfo.SetDefault(0.45f);
    grid.SetOpacity(0.4f);
    const SFeedback feedback = Record();
    const SFamilyLines lines = LinesAcross(feedback, 0);
    // 0.45 up to 0.95 and down to 0.05; 1.05 and -0.05 lie more than a quarter step out.
    ExpectPositions(lines.parallelToFirst, Steps(0.05f, 0.1f, 10));
    ExpectPositions(lines.parallelToSecond, Steps(0.05f, 0.1f, 10));
    EXPECT_NEAR(feedback.primitives.front().vertices[0].x, 0.45f, 1e-4f) << "the first line is the default's";
    // The z family's lines parallel to y lie in the plane x = 0.45.
    const std::vector<SPrimitive> all = feedback.Of(GL_LINE_TOKEN);
    int inPlane = 0;
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
        if (DirectionOf(all[i]) == 1 && DirectionOf(all[i + 1]) == 0) {
            EXPECT_NEAR(all[i].vertices[0].x, 0.45f, 1e-4f);
            ++inPlane;
        }
    }
    EXPECT_EQ(inPlane, 11);
    bool throughDefault = false;
    for (const SPrimitive& line : feedback.Of(GL_LINE_TOKEN)) {
        throughDefault = throughDefault || (IsAt(line.vertices[0], 0.45f, 0, 0) && IsAt(line.vertices[1], 0.45f, 1, 0));
        EXPECT_NEAR(line.vertices[0].alpha, 0.4f, 1e-6f);
    }
    EXPECT_TRUE(throughDefault);
}

TEST_F(ThreeDGrids, DrawALineWithinAQuarterStepBeyondTheEnd) {
    xInfo.SetDefault(0.02f);
    ExpectPositions(LinesAcross(Record(), 0).parallelToFirst, Steps(0.02f, 0.1f, 11)); // up to 1.02
    xInfo.SetDefault(0.03f);
    ExpectPositions(LinesAcross(Record(), 0).parallelToFirst, Steps(0.03f, 0.1f, 10)); // 1.03 is beyond
}

TEST_F(ThreeDGrids, SpaceTheLinesByTheVisiblePositionsOfAZoomedAxis) {
    grid.GetXConfig().SetPositionsCount(11);
    grid.GetXConfig().SetZoom(2);
    const float visible = grid.GetXConfig().GetVisiblePositions();
    ASSERT_GT(visible, 1);
    std::vector<float> positions = LinesAcross(Record(), 0).parallelToFirst;
    std::sort(positions.begin(), positions.end());
    ASSERT_GE(positions.size(), 2u);
    EXPECT_NEAR(positions[1] - positions[0], 1 / (visible - 1), 1e-4f);
}

TEST_F(ThreeDGrids, DrawNothingAtAllWhenAnAxisHasASinglePosition) {
    for (const int axis : {0, 1, 2}) {
        SCOPED_TRACE(axis);
        C3DGrid single(xInfo, yInfo, zInfo);
        Orvik::DataModel::Controls::CParamViewerConfig* configs[] = {&single.GetXConfig(), &single.GetYConfig(),
                                                                     &single.GetZConfig()};
        configs[axis]->SetPositionsCount(1);
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        const SFeedback feedback = OpenGLTest::RecordFeedback([&] { single.Render(); });
        EXPECT_TRUE(feedback.primitives.empty());
        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_NEAR(colour[0], 0.1f, 1e-6f) << "not even the colour was set";
    }
}

// Defaults far outside the range and axes finer than any screen: the lines stay in the range and
// their number per family is bounded.
TEST_F(ThreeDGrids, KeepTheWorkBoundedForFarDefaultsAndVeryFineAxes) {
    for (const float far : {7.3f, -250.0f, 1e6f, 3e30f}) {
        SCOPED_TRACE(far);
        xInfo.SetDefault(far);
        const std::vector<float> positions = LinesAcross(Record(), 0).parallelToFirst;
        ASSERT_FALSE(positions.empty());
        EXPECT_LE(positions.size(), 11u);
        for (const float x : positions) {
            EXPECT_GE(x, -0.025f);
            EXPECT_LE(x, 1.025f);
        }
    }
    xInfo.SetDefault(0.5f);
    grid.GetYConfig().SetPositionsCount(1000000);
    const SFeedback feedback = Record();
    EXPECT_EQ(LinesAcross(feedback, 1).parallelToFirst.size(), 4096u);
    EXPECT_EQ(LinesAcross(feedback, 1).parallelToSecond.size(), 4096u);
}

TEST_F(ThreeDGrids, TellTheirViewOfAnAxisChangeOnlyWhileVisible) {
    const std::vector<std::function<void(C3DGrid&)>> changes = {
        [](C3DGrid& changed) { changed.GetXConfig().SetZoom(3); },
        [](C3DGrid& changed) { changed.GetYConfig().SetPositionsCount(5); },
        [](C3DGrid& changed) { changed.GetZConfig().SetOffset(0.5f); },
    };
    for (const bool visible : {true, false}) {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            SCOPED_TRACE(std::to_string(i) + (visible ? " visible" : " hidden"));
            grid.SetVisible(visible);
            C3DGrid fresh(xInfo, yInfo, zInfo);
            fresh.SetVisible(visible);
            OrvikTest::CEventCounter changed(fresh.GetChangedEvent());
            changes[i](fresh);
            EXPECT_EQ(changed.count, visible ? 1 : 0);
        }
    }
}
