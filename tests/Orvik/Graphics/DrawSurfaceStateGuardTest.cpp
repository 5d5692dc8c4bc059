// Tests of the scoped save/restore guard: the restore comes however the scope is left, inner guards
// restore first, and on a real GDI surface the origin and clip of before come back.
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"

#include "GraphicsTestSupport.h"
#include "Orvik/Graphics/DrawSurface.h"
#include "RecordingDrawSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GraphicsTest::CDibCanvas;
using GraphicsTest::CRecordingDrawSurface;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Graphics::CDrawSurface;
using Orvik::Graphics::CDrawSurfaceStateGuard;
using Orvik::Graphics::IDrawSurface;

namespace {

// A painting routine with two nested guards that may leave from inside the inner one.
void PaintThroughNestedStateGuards(IDrawSurface& surface, bool leaveEarly) {
    const CDrawSurfaceStateGuard outer(surface);
    surface.OffsetOrigin({1, 2});
    {
        const CDrawSurfaceStateGuard inner(surface);
        surface.IntersectClipRectangle({0, 0, 3, 3});
        if (leaveEarly)
            return;
        surface.DrawPoint(C2DPoint(1, 1));
    }
    surface.FillRectangle({0, 0, 4, 4});
}

} // namespace

TEST(DrawSurfaceStateGuard, RestoresEveryNestedSaveInnerFirstOnEveryWayOut) {
    struct SCase {
        bool leaveEarly;
        std::vector<std::string> calls;
    };
    const SCase cases[] = {
        {false,
         {"SaveState", "OffsetOrigin(1, 2)", "SaveState", "IntersectClipRectangle(0, 0, 3, 3)", "DrawPoint(1, 1)",
          "RestoreState", "FillRectangle(0, 0, 4, 4)", "RestoreState"}},
        {true,
         {"SaveState", "OffsetOrigin(1, 2)", "SaveState", "IntersectClipRectangle(0, 0, 3, 3)", "RestoreState",
          "RestoreState"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.leaveEarly ? "leaving early" : "running through");
        CRecordingDrawSurface surface;
        PaintThroughNestedStateGuards(surface, test.leaveEarly);
        EXPECT_EQ(surface.GetLog(), test.calls);
    }
}

TEST(DrawSurfaceStateGuard, GivesAGdiSurfaceBackItsOriginAndClipAfterAnEarlyReturn) {
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    surface.OffsetOrigin({5, 6});
    const C2DRectangle clipBefore = surface.GetClipRectangle();
    PaintThroughNestedStateGuards(surface, true);
    EXPECT_EQ(surface.GetOrigin(), C2DPoint(5, 6));
    EXPECT_EQ(surface.GetClipRectangle(), clipBefore);
    // Nothing was painted: the early return came before the point and the fill.
    EXPECT_TRUE(canvas.Inked().empty());
}
