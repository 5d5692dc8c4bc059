// Tests of the 3D x/y curves through GL's feedback mode on Mesa: the line through the sampled
// points, the band down to the default positions at half the opacity, the colour, the positions
// count (nothing below 2, at most 65536 a frame), unclamped positions, and when the object tells
// its view that it changed.
#include "Orvik/DataModel/GUIWidgets/3DXYZCurves.h"

#include "Orvik/GUI/OpenGL/3DCompositeObject.h"

#include "CurveTestObjects.h"
#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/OpenGL/OpenGLTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using OpenGLTest::IsAt;
using OpenGLTest::SFeedback;
using OpenGLTest::SPrimitive;
using Orvik::DataModel::GUIWidgets::C3DXYZCurves;
using SkinWidgetsTest::CTestCurve;

namespace {

float XYZRamp(float x) { return x; }

// Two test curves over axes 0 to 1 (default 0) and the object on them, with a context to draw in.
class ThreeDXYZCurves : public GUITest::CGUIWindowTest {
protected:
    ThreeDXYZCurves() : context(TopLevel()) {}

    SFeedback Record() {
        return OpenGLTest::RecordFeedback([this] { curves->Render(); });
    }
    void Use(std::function<float(float)> x, std::function<float(float)> y) {
        curves.reset();
        xCurve = std::make_unique<CTestCurve>(std::move(x));
        yCurve = std::make_unique<CTestCurve>(std::move(y));
        curves = std::make_unique<C3DXYZCurves>(*xCurve, *yCurve);
    }

    OpenGLTest::CCurrentContext context;
    std::unique_ptr<CTestCurve> xCurve = std::make_unique<CTestCurve>(XYZRamp);
    std::unique_ptr<CTestCurve> yCurve = std::make_unique<CTestCurve>(XYZRamp);
    std::unique_ptr<C3DXYZCurves> curves = std::make_unique<C3DXYZCurves>(*xCurve, *yCurve);
};

// Every polygon's corners, in the order GL reports them.
std::vector<OpenGLTest::SVertex> PolygonCorners(const SFeedback& feedback) {
    std::vector<OpenGLTest::SVertex> corners;
    for (const SPrimitive& polygon : feedback.Of(GL_POLYGON_TOKEN))
        corners.insert(corners.end(), polygon.vertices.begin(), polygon.vertices.end());
    return corners;
}

bool HasCorner(const std::vector<OpenGLTest::SVertex>& corners, float x, float y, float z) {
    for (const OpenGLTest::SVertex& corner : corners) {
        if (IsAt(corner, x, y, z))
            return true;
    }
    return false;
}

} // namespace

TEST_F(ThreeDXYZCurves, StartWithBlack1024PositionsAndTheirDefaults) {
    EXPECT_EQ(curves->GetPositionsCount(), 1024);
    EXPECT_EQ(curves->GetRed(), 0);
    EXPECT_EQ(curves->GetGreen(), 0);
    EXPECT_EQ(curves->GetBlue(), 0);
    const SFeedback feedback = Record();
    const std::vector<SPrimitive> lines = feedback.Of(GL_LINE_TOKEN);
    ASSERT_EQ(lines.size(), 1023u);
    EXPECT_TRUE(IsAt(lines.front().vertices[0], 0, 0, 0));
    EXPECT_TRUE(IsAt(lines.back().vertices[1], 1, 1, 1));
    EXPECT_EQ(xCurve->ReadAt().size(), 1024u);
}

// Two equal ramps: the diagonal x = y = z, and the band down to (0, 0, z) under it.
TEST_F(ThreeDXYZCurves, DrawTwoEqualRampsAsTheDiagonalWithABandDownToTheDefaults) {
    curves->SetPositionsCount(5);
    curves->SetOpacity(0.8f);
    const SFeedback feedback = Record();
    const std::vector<SPrimitive> lines = feedback.Of(GL_LINE_TOKEN);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const float from = static_cast<float>(i) / 4;
        const float to = static_cast<float>(i + 1) / 4;
        EXPECT_TRUE(IsAt(lines[i].vertices[0], from, from, from));
        EXPECT_TRUE(IsAt(lines[i].vertices[1], to, to, to));
        for (const OpenGLTest::SVertex& vertex : lines[i].vertices) {
            EXPECT_EQ(vertex.red, 0);
            EXPECT_NEAR(vertex.alpha, 0.8f, 1e-6f);
        }
    }
    const std::vector<OpenGLTest::SVertex> corners = PolygonCorners(feedback);
    ASSERT_FALSE(corners.empty());
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4;
        EXPECT_TRUE(HasCorner(corners, t, t, t)) << i;
        EXPECT_TRUE(HasCorner(corners, 0, 0, t)) << i;
    }
    for (const OpenGLTest::SVertex& corner : corners) {
        const bool onLine = IsAt(corner, corner.z, corner.z, corner.z);
        const bool onBase = IsAt(corner, 0, 0, corner.z);
        EXPECT_TRUE(onLine || onBase) << corner.x << ", " << corner.y << ", " << corner.z;
        EXPECT_NEAR(corner.alpha, 0.4f, 1e-6f) << "the band at half the opacity";
    }
}

TEST_F(ThreeDXYZCurves, DrawOneSegmentAndOneQuadForTwoPositionsAndNothingBelow) {
    curves->SetPositionsCount(2);
    SFeedback feedback = Record();
    ASSERT_EQ(feedback.Count(GL_LINE_TOKEN), 1);
    EXPECT_TRUE(IsAt(feedback.Of(GL_LINE_TOKEN)[0].vertices[0], 0, 0, 0));
    EXPECT_TRUE(IsAt(feedback.Of(GL_LINE_TOKEN)[0].vertices[1], 1, 1, 1));
    // One quad: B0, P0, P1, B1 (GL may hand it over as two triangles).
    const std::vector<OpenGLTest::SVertex> corners = PolygonCorners(feedback);
    EXPECT_GE(feedback.Count(GL_POLYGON_TOKEN), 1);
    EXPECT_LE(feedback.Count(GL_POLYGON_TOKEN), 2);
    for (const auto& corner : {std::array<float, 3>{0, 0, 0}, {1, 1, 1}, {0, 0, 1}})
        EXPECT_TRUE(HasCorner(corners, corner[0], corner[1], corner[2]));

    for (const int count : {1, 0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(count);
        curves->SetPositionsCount(count);
        xCurve->ReadAt().clear();
        feedback = Record();
        EXPECT_TRUE(feedback.primitives.empty());
        EXPECT_TRUE(xCurve->ReadAt().empty()) << "not even sampled";
    }
}

// A count from a skin or a param may be anything up to 2147483647: a frame samples at most 65536
// positions, and the count stays as set.
TEST_F(ThreeDXYZCurves, SampleAtMost65536PositionsAFrameWhateverTheCount) {
    for (const int count : {65537, 2147483647}) {
        SCOPED_TRACE(count);
        curves->SetPositionsCount(count);
        xCurve->ReadAt().clear();
        yCurve->ReadAt().clear();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        curves->Render();
        EXPECT_EQ(xCurve->ReadAt().size(), 65536u);
        EXPECT_EQ(yCurve->ReadAt().size(), 65536u);
        EXPECT_EQ(curves->GetPositionsCount(), count);
    }
}

TEST_F(ThreeDXYZCurves, DrawInTheirColourAndTakePositionsUnclamped) {
    // x from -0.5 to 1.5, y falling from 1 to 0: values beyond the axis stay where they are.
    Use([](float t) { return 2 * t - 0.5f; }, [](float t) { return 1 - t; });
    curves->SetPositionsCount(3);
    curves->SetColor(255, 128, 0);
    const SFeedback feedback = Record();
    const std::vector<SPrimitive> lines = feedback.Of(GL_LINE_TOKEN);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsAt(lines[0].vertices[0], -0.5f, 1, 0));
    EXPECT_TRUE(IsAt(lines[0].vertices[1], 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(IsAt(lines[1].vertices[1], 1.5f, 0, 1));
    EXPECT_NEAR(lines[0].vertices[0].red, 1.0f, 1e-6f);
    EXPECT_NEAR(lines[0].vertices[0].green, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(lines[0].vertices[0].blue, 0);
    EXPECT_NEAR(lines[0].vertices[0].alpha, 1.0f, 1e-6f);
}

TEST_F(ThreeDXYZCurves, SurviveCurvesThatAnswerNaNOrInfinity) {
    for (const float value : {SkinWidgetsTest::kNaN, SkinWidgetsTest::kInfinity, -SkinWidgetsTest::kInfinity}) {
        Use([value](float t) { return t > 0.5f ? value : t; }, XYZRamp);
        curves->SetPositionsCount(64);
        const SFeedback feedback = Record();
        EXPECT_GE(feedback.Count(GL_LINE_TOKEN), 1);
    }
}

TEST_F(ThreeDXYZCurves, TellTheirViewOfAChangeOnlyWhileVisible) {
    struct SChange {
        const char* what;
        std::function<void(C3DXYZCurves&)> change;
        bool notifies; // while visible
    };
    const std::vector<SChange> changes = {
        {"colour", [](C3DXYZCurves& c) { c.SetColor(1, 2, 3); }, true},
        {"the same colour", [](C3DXYZCurves& c) { c.SetColor(0, 0, 0); }, false},
        {"positions count", [](C3DXYZCurves& c) { c.SetPositionsCount(2); }, true},
        {"the same count", [](C3DXYZCurves& c) { c.SetPositionsCount(1024); }, false},
        {"the x viewer", [](C3DXYZCurves& c) { c.GetXViewer().GetXConfig().SetZoom(2); }, true},
        {"the y viewer", [](C3DXYZCurves& c) { c.GetYViewer().SetVertical(true); }, true},
    };
    for (const SChange& row : changes) {
        for (const bool visible : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (visible ? " visible" : " hidden"));
            Use(XYZRamp, XYZRamp);
            curves->SetVisible(visible);
            OrvikTest::CEventCounter changed(curves->GetChangedEvent());
            row.change(*curves);
            EXPECT_EQ(changed.count, visible && row.notifies ? 1 : 0);
        }
    }
}

namespace {

class ThreeDXYZCurvesInAView : public GUITest::CContentPanelTest {};

} // namespace

// A ramp against a falling ramp, in red, seen from the front: the band, a fan from the line down to
// the defaults at half opacity, on the black background (the smoothed one-pixel line itself is no
// place for a probe).
TEST_F(ThreeDXYZCurvesInAView, ShowTheLineOverAHalfTransparentBand) {
    CTestCurve xCurve(XYZRamp);
    CTestCurve yCurve([](float t) { return 1 - t; });
    auto* curves = new C3DXYZCurves(xCurve, yCurve);
    curves->SetColor(255, 0, 0);
    curves->SetPositionsCount(11);
    OpenGLTest::CCountingViewer viewer(new Orvik::GUI::OpenGL::C3DCompositeObject);
    viewer.GetRoot()->AddChild(curves);
    viewer.GetRoot()->SetPosition(-0.5f, -0.5f, -0.5f);
    viewer.SetTZ(-2.2f);
    viewer.SetSize({200, 200});
    ASSERT_TRUE(viewer.Create(content));
    const Platform::Desktop::SImage image = OpenGLTest::CaptureView(viewer.GetHandle(), "ThreeDXYZCurves");
    ASSERT_EQ(image.width, 200);
    // Half-way from the curve down to the defaults at t = 0.5, in the root's coordinates.
    const POINT band = OpenGLTest::ProjectInView(viewer, 0.25f - 0.5f, 0.25f - 0.5f, 0.5f - 0.5f);
    EXPECT_TRUE(OpenGLTest::IsNear(image.At(band.x, band.y), RGB(128, 0, 0)))
        << band.x << ", " << band.y << ": " << OpenGLTest::Describe(image.At(band.x, band.y));
    const POINT beyond = OpenGLTest::ProjectInView(viewer, 0.8f - 0.5f, 0.8f - 0.5f, 0.5f - 0.5f);
    EXPECT_EQ(image.At(beyond.x, beyond.y), RGB(0, 0, 0)) << "nothing beyond the curve";
}
