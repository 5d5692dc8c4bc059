// Tests of the 3D colour surface through GL's feedback mode on Mesa: the exact stream of a small
// grid (vertex order, colours, opacity), the grid from the positions counts (128 when continuous,
// nothing below 2, at most 4096 vertices along an axis over the same extent), the colours between
// the low and high colour in hue, saturation and value with the value position clamped for the
// colour only, NaN values, the polygon mode of each draw style, when the object tells its view of
// a change, and the surface as a view shows it.
#include "Orvik/DataModel/GUIWidgets/3DColorSurface.h"

#include "Orvik/GUI/OpenGL/3DCompositeObject.h"

#include "Orvik/DataModel/EventCounter.h"
#include "SurfaceTestObjects.h"

#include "../../GUI/OpenGL/OpenGLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using OpenGLTest::IsAt;
using OpenGLTest::SFeedback;
using OpenGLTest::SPrimitive;
using OpenGLTest::SVertex;
using Orvik::DataModel::GUIWidgets::C3DColorSurface;
using Orvik::Graphics::CColor;
using SkinWidgetsTest::CTestSurface;

namespace {

const CColor kBlue(0, 0, 255);
const CColor kRed(255, 0, 0);

// A test surface over axes 0 to 1 and the object on it, with a context to draw in.
class ThreeDColorSurface : public GUITest::CGUIWindowTest {
protected:
    ThreeDColorSurface() : context(TopLevel()) {}

    void Use(std::function<float(float, float)> function) {
        object.reset();
        surface = std::make_unique<CTestSurface>(std::move(function));
        object = std::make_unique<C3DColorSurface>(*surface);
    }
    void SetCounts(int x, int y) {
        object->GetSurfaceViewer().GetXConfig().SetPositionsCount(x);
        object->GetSurfaceViewer().GetYConfig().SetPositionsCount(y);
    }
    SFeedback Record() {
        return OpenGLTest::RecordFeedback([this] { object->Render(); });
    }

    OpenGLTest::CCurrentContext context;
    std::unique_ptr<CTestSurface> surface = std::make_unique<CTestSurface>([](float x, float) { return x; });
    std::unique_ptr<C3DColorSurface> object = std::make_unique<C3DColorSurface>(*surface);
};

// The corners of each drawn quad in the order they were given. GL hands a quad back either whole
// or as two triangles (v0, v1, v2) and (v0, v2, v3), or (v0, v1, v3) and (v1, v2, v3); the quad is
// rebuilt from either pair.
std::vector<SVertex> QuadCorners(const SFeedback& feedback) {
    const std::vector<SPrimitive> polygons = feedback.Of(GL_POLYGON_TOKEN);
    std::vector<SVertex> corners;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const std::vector<SVertex>& first = polygons[i].vertices;
        if (first.size() == 4) {
            corners.insert(corners.end(), first.begin(), first.end());
            continue;
        }
        EXPECT_EQ(first.size(), 3u);
        EXPECT_LT(i + 1, polygons.size()) << "a triangle without its pair";
        if (first.size() != 3 || i + 1 >= polygons.size())
            break;
        const std::vector<SVertex>& second = polygons[++i].vertices;
        const auto same = [](const SVertex& a, const SVertex& b) { return IsAt(a, b.x, b.y, b.z, 1e-5f); };
        if (same(second[0], first[0]) && same(second[1], first[2]))
            corners.insert(corners.end(), {first[0], first[1], first[2], second[2]});
        else
            corners.insert(corners.end(), {first[0], first[1], second[1], first[2]});
    }
    return corners;
}

::testing::AssertionResult HasColor(const SVertex& vertex, float red, float green, float blue, float alpha = 1) {
    constexpr float kTolerance = 1e-5f;
    if (std::abs(vertex.red - red) <= kTolerance && std::abs(vertex.green - green) <= kTolerance &&
        std::abs(vertex.blue - blue) <= kTolerance && std::abs(vertex.alpha - alpha) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << vertex.red << ", " << vertex.green << ", " << vertex.blue
                                         << ", " << vertex.alpha << " instead of " << red << ", " << green << ", "
                                         << blue << ", " << alpha;
}

// The distinct x of the given corners, ascending.
std::vector<float> Columns(const std::vector<SVertex>& corners) {
    std::vector<float> columns;
    for (const SVertex& corner : corners)
        columns.push_back(corner.x);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }),
                  columns.end());
    return columns;
}

} // namespace

TEST_F(ThreeDColorSurface, StartBlackToWhiteSolidAndVisible) {
    EXPECT_EQ(object->GetLowColor(), CColor(0, 0, 0));
    EXPECT_EQ(object->GetHighColor(), CColor(255, 255, 255));
    EXPECT_EQ(object->GetDrawStyle(), 2);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FLOAT_EQ(object->GetOpacity(), 1.0f);
}

// Every quad of a 3 x 3 grid, column by column: (previous x, y j-1), (x, y j-1), (x, y j),
// (previous x, y j), each vertex at its value position in its colour at the object's opacity.
TEST_F(ThreeDColorSurface, EmitTheQuadsOfA3By3GridColumnByColumnInTheirOrder) {
    const auto height = [](float x, float y) { return 0.25f * x + 0.5f * y; };
    Use(height);
    SetCounts(3, 3);
    object->SetLowColor(kBlue);
    object->SetHighColor(kRed);
    object->SetOpacity(0.6f);
    const std::vector<SVertex> corners = QuadCorners(Record());
    ASSERT_EQ(corners.size(), 16u);
    // Blue (hue 4) to red (hue 0) at full saturation and value: hue 4 - 4 z.
    const auto expectCorner = [&](std::size_t at, float x, float y) {
        SCOPED_TRACE("corner " + std::to_string(at) + " at " + std::to_string(x) + ", " + std::to_string(y));
        const float z = height(x, y);
        EXPECT_TRUE(IsAt(corners[at], x, y, z)) << corners[at].x << ", " << corners[at].y << ", " << corners[at].z;
        float rgb[3] = {-1, -1, -1};
        Orvik::Graphics::CHSVGradient::HSVToRGBFloat(4 - 4 * z, 1, 1, rgb);
        EXPECT_TRUE(HasColor(corners[at], rgb[0], rgb[1], rgb[2], 0.6f));
    };
    std::size_t at = 0;
    for (const float x : {0.5f, 1.0f}) {
        for (const float y : {0.5f, 1.0f}) {
            expectCorner(at++, x - 0.5f, y - 0.5f);
            expectCorner(at++, x, y - 0.5f);
            expectCorner(at++, x, y);
            expectCorner(at++, x - 0.5f, y);
        }
    }
    EXPECT_EQ(surface->Evaluations(), 9) << "each vertex evaluated once";
}

// Both axes without a positions count: 128 x 128 vertices, 127 x 127 quads, over 0 to 1.
TEST_F(ThreeDColorSurface, DrawA128By128GridWhenTheAxesAreContinuous) {
    ASSERT_EQ(object->GetSurfaceViewer().GetXConfig().GetPositionsCount(), -1);
    const std::vector<SVertex> corners = QuadCorners(Record());
    EXPECT_EQ(corners.size(), 4u * 127 * 127);
    EXPECT_EQ(surface->Evaluations(), 128 * 128);
    const std::vector<float> columns = Columns(corners);
    ASSERT_EQ(columns.size(), 128u);
    EXPECT_NEAR(columns.front(), 0.0f, 1e-5f);
    EXPECT_NEAR(columns.back(), 1.0f, 1e-4f);
}

// Columns 1 / (visible - 1) apart from the range start, as many as the positions count.
TEST_F(ThreeDColorSurface, LayTheColumnsAtTheVisibleSpacingFromTheRangeStart) {
    struct SCase {
        int count;
        float zoom;
        float offset;
        std::size_t columns;
        float start;
    };
    for (const SCase& row : {SCase{11, 1, 0, 11, 0.0f}, SCase{11, 2, 0.5f, 21, -0.5f}}) {
        SCOPED_TRACE(std::to_string(row.count) + " positions, zoom " + std::to_string(row.zoom));
        Use([](float, float y) { return y; });
        Orvik::DataModel::Controls::IParamViewerConfig& x = object->GetSurfaceViewer().GetXConfig();
        // Zoomed with its positions scaled: the count grows with the zoom, the visible ones stay.
        x.SetZoomPositions(false);
        x.SetZoom(row.zoom);
        x.SetOffset(row.offset);
        SetCounts(row.count, 2);
        ASSERT_FLOAT_EQ(x.GetVisiblePositions(), 11.0f);
        const std::vector<float> columns = Columns(QuadCorners(Record()));
        ASSERT_EQ(columns.size(), row.columns);
        for (std::size_t i = 0; i < columns.size(); ++i)
            EXPECT_NEAR(columns[i], row.start + 0.1f * static_cast<float>(i), 1e-5f) << i;
    }
}

// An axis of one position draws nothing at all: no evaluation, no GL state changed.
TEST_F(ThreeDColorSurface, DrawNothingWhenAnAxisHasASinglePosition) {
    for (const auto& [x, y] : {std::pair{1, 3}, std::pair{3, 1}, std::pair{1, 1}, std::pair{0, 5}}) {
        SCOPED_TRACE(std::to_string(x) + " x " + std::to_string(y));
        Use([](float, float) { return 0.5f; });
        SetCounts(x, y);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        EXPECT_TRUE(Record().primitives.empty());
        EXPECT_EQ(surface->Evaluations(), 0);
        GLint modes[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_LINE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

// A count from a skin may be anything up to 2147483647: an axis is drawn with at most 4096
// vertices over the extent its count gives, and the configuration keeps its count.
TEST_F(ThreeDColorSurface, DrawAtMost4096VerticesAlongAnAxisOverTheSameExtent) {
    struct SCase {
        int count;
        std::size_t columns;
    };
    for (const SCase& row : {SCase{4096, 4096}, SCase{4097, 4096}, SCase{100000, 4096}, SCase{2147483647, 4096}}) {
        SCOPED_TRACE(row.count);
        Use([](float, float) { return 0.5f; });
        SetCounts(row.count, 2);
        const std::vector<float> columns = Columns(QuadCorners(Record()));
        EXPECT_EQ(surface->Evaluations(), 2 * 4096);
        ASSERT_EQ(columns.size(), row.columns);
        EXPECT_NEAR(columns.front(), 0.0f, 1e-6f);
        EXPECT_NEAR(columns.back(), 1.0f, 2e-3f) << "the same extent";
        EXPECT_EQ(object->GetSurfaceViewer().GetXConfig().GetPositionsCount(), row.count);
    }
}

// A quad of four equal values shows the colour of that value position, which is clamped to 0 to 1
// for the colour only; a NaN lies at 0 in the low colour.
TEST_F(ThreeDColorSurface, ColourEachVertexBetweenTheLowAndHighColourInHueSaturationAndValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values of 255ths as the colour's value is scaled: a half, a quarter, and the grey of 140.
    constexpr float kHalf = 127.5f * 0.003921569f;
    constexpr float kQ = 63.75f * 0.003921569f;
    constexpr float kGrey = 140 * 0.003921569f;
    struct SCase {
        const char* what;
        CColor low;
        CColor high;
        float value;
        float z;
        float rgb[3];
    };
    const std::vector<SCase> cases = {
        {"blue at 0", kBlue, kRed, 0.0f, 0.0f, {0, 0, 1}},
        {"green half-way from blue to red", kBlue, kRed, 0.5f, 0.5f, {0, 1, 0}},
        {"red at 1", kBlue, kRed, 1.0f, 1.0f, {1, 0, 0}},
        {"red above the range", kBlue, kRed, 1.5f, 1.5f, {1, 0, 0}},
        {"blue below the range", kBlue, kRed, -0.5f, -0.5f, {0, 0, 1}},
        {"NaN at 0 in blue", kBlue, kRed, nan, 0.0f, {0, 0, 1}},
        {"a quarter from black to white", CColor(0, 0, 0), CColor(255, 255, 255), 0.25f, 0.25f, {kQ, kQ, kQ}},
        {"grey to grey", CColor(40, 40, 40), CColor(240, 240, 240), 0.5f, 0.5f, {kGrey, kGrey, kGrey}},
        {"half-way in value and saturation", CColor(0, 0, 0), CColor(255, 0, 0), 0.5f, 0.5f, {kHalf, kQ, kQ}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        const float value = row.value;
        Use([value](float, float) { return value; });
        SetCounts(2, 2);
        object->SetLowColor(row.low);
        object->SetHighColor(row.high);
        const std::vector<SVertex> corners = QuadCorners(Record());
        ASSERT_EQ(corners.size(), 4u);
        for (const SVertex& corner : corners) {
            EXPECT_NEAR(corner.z, row.z, 1e-4f);
            EXPECT_TRUE(HasColor(corner, row.rgb[0], row.rgb[1], row.rgb[2]));
        }
    }
}

TEST_F(ThreeDColorSurface, DrawInThePolygonModeOfTheirDrawStyleAndLeaveTheModeAsItWas) {
    struct SCase {
        int style;
        GLenum token;
    };
    for (const SCase& row : {SCase{0, GL_POINT_TOKEN}, SCase{1, GL_LINE_TOKEN}, SCase{2, GL_POLYGON_TOKEN},
                             SCase{7, GL_POLYGON_TOKEN}, SCase{-1, GL_POLYGON_TOKEN}}) {
        SCOPED_TRACE(row.style);
        SetCounts(2, 2);
        object->SetDrawStyle(row.style);
        EXPECT_EQ(object->GetDrawStyle(), row.style);
        const SFeedback feedback = Record();
        ASSERT_FALSE(feedback.primitives.empty());
        for (const SPrimitive& primitive : feedback.primitives)
            EXPECT_EQ(primitive.kind, row.token);
        // The style was the surface's own: what is drawn next finds the mode as it was.
        GLint modes[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_FILL);
        EXPECT_EQ(modes[1], GL_FILL);
    }
}

TEST_F(ThreeDColorSurface, TellTheirViewOfAChangeOnlyWhileVisible) {
    struct SChange {
        const char* what;
        std::function<void(C3DColorSurface&)> change;
        bool notifies; // while visible
    };
    const std::vector<SChange> changes = {
        {"low colour", [](C3DColorSurface& s) { s.SetLowColor(kBlue); }, true},
        {"the same low colour", [](C3DColorSurface& s) { s.SetLowColor(CColor(0, 0, 0)); }, false},
        {"high colour", [](C3DColorSurface& s) { s.SetHighColor(kRed); }, true},
        {"the same high colour", [](C3DColorSurface& s) { s.SetHighColor(CColor(255, 255, 255)); }, false},
        {"draw style", [](C3DColorSurface& s) { s.SetDrawStyle(1); }, true},
        {"the same draw style", [](C3DColorSurface& s) { s.SetDrawStyle(2); }, false},
        {"a configuration", [](C3DColorSurface& s) { s.GetSurfaceViewer().GetXConfig().SetPositionsCount(5); }, true},
        {"the surface's value", [](C3DColorSurface& s) { s.GetSurfaceViewer().Update(); }, true},
    };
    for (const SChange& row : changes) {
        for (const bool visible : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (visible ? " visible" : " hidden"));
            Use([](float x, float) { return x; });
            object->SetVisible(visible);
            OrvikTest::CEventCounter changed(object->GetChangedEvent());
            row.change(*object);
            EXPECT_EQ(changed.count, visible && row.notifies ? 1 : 0);
        }
    }
    // A hidden object still stores what it is given.
    object->SetVisible(false);
    object->SetLowColor(kRed);
    object->SetDrawStyle(0);
    EXPECT_EQ(object->GetLowColor(), kRed);
    EXPECT_EQ(object->GetDrawStyle(), 0);
}

namespace {

class ThreeDColorSurfaceInAView : public GUITest::CContentPanelTest {};

} // namespace

// The surface z = x, solid, from blue to red, seen from a 3D view's default viewpoint (two units
// back, unturned) with the object centred on the axes: blue on the low side, red on the high side.
TEST_F(ThreeDColorSurfaceInAView, ShowTheLowSideInTheLowColourAndTheHighSideInTheHighColour) {
    CTestSurface surface([](float x, float) { return x; });
    auto* object = new C3DColorSurface(surface);
    object->SetLowColor(kBlue);
    object->SetHighColor(kRed);
    object->SetPosition(-0.5f, -0.5f, -0.5f);
    OpenGLTest::CCountingViewer viewer(new Orvik::GUI::OpenGL::C3DCompositeObject);
    viewer.GetRoot()->AddChild(object);
    viewer.SetDefaultTZ(-2);
    viewer.ResetViewpoint();
    viewer.SetSize({200, 200});
    ASSERT_TRUE(viewer.Create(content));
    const Platform::Desktop::SImage image = OpenGLTest::CaptureView(viewer.GetHandle(), "ThreeDColorSurface");
    ASSERT_EQ(image.width, 200);
    struct SProbe {
        float x;
        COLORREF colour;
    };
    for (const SProbe& probe : {SProbe{0.03f, RGB(0, 0, 255)}, SProbe{0.97f, RGB(255, 0, 0)}}) {
        // In the root's coordinates: the object sits half a unit down each axis.
        const POINT at = OpenGLTest::ProjectInView(viewer, probe.x - 0.5f, 0.0f, probe.x - 0.5f);
        EXPECT_TRUE(OpenGLTest::IsNear(image.At(at.x, at.y), probe.colour))
            << at.x << ", " << at.y << ": " << OpenGLTest::Describe(image.At(at.x, at.y));
    }
    const POINT beside = OpenGLTest::ProjectInView(viewer, 0.0f, 0.8f, 0.0f);
    EXPECT_EQ(image.At(beside.x, beside.y), RGB(0, 0, 0)) << "nothing beyond the surface";
}
