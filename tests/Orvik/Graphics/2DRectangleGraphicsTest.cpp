// The outline rectangle graphic: its calls on the surface, its pixels and its setter.
#include "Orvik/Graphics/2DRectangleGraphics.h"

#include "DibTestSupport.h"
#include "GraphicEventsRecorder.h"
#include "RecordingDrawSurface.h"

#include <gtest/gtest.h>

using GraphicsTest::CRecordingDrawSurface;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::C2DRectangleGraphics;
using Orvik::Graphics::CColor;

// Checks the rectangle graphic at two levels: the exact sequence of calls it makes on a recording
// surface, and the pixels it leaves on a 32-bit bitmap. The last test covers its defaults and
// shows that the colour setter asks for a redraw only when the colour changes.
TEST(RectangleGraphics, DrawsItsOutlineInOrderUnlessBothDimensionsAreZero) {
    struct SCase {
        C2DSize size;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> none;
    // One zero dimension is not enough to skip drawing: 0 x 7 still makes all four calls, 0 x 0
    // makes none.
    const SCase cases[] = {
        {{0, 0}, none},
        {{0, 7},
         {"SetTextBackgroundTransparent(true)", "SetColor(255, 255, 255)", "SetLineStyle(0)",
          "DrawRectangle(0, 0, 0, 7)"}},
        {{12, 5},
         {"SetTextBackgroundTransparent(true)", "SetColor(255, 255, 255)", "SetLineStyle(0)",
          "DrawRectangle(0, 0, 12, 5)"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.size.width);
        C2DRectangleGraphics graphic;
        graphic.SetSize(test.size);
        CRecordingDrawSurface surface;
        graphic.Draw(surface, nullptr);
        EXPECT_EQ(surface.GetLog(), test.calls);
    }
}

TEST(RectangleGraphics, PaintsAFrameAndLeavesItsInsideAlone) {
    // Larger than the 10 x 8 graphic, so that the pixels just outside it, such as (10, 0) and (0,
    // 8), can be read too.
    GraphicsTest::SDibTarget target(12, 10, 32);
    C2DRectangleGraphics graphic;
    graphic.SetColor(CColor(0, 200, 0));
    graphic.SetSize({10, 8});
    graphic.Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "RectangleGraphics", 8);
    // The green value 200 is 0xC8, and the top byte is a full alpha.
    const std::uint32_t green = 0xFF00C800;
    // The frame lies inside the size: columns 0 and 9, rows 0 and 7.
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 7}, {9, 7}, {5, 0}, {0, 4}})
        EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, x, y), green) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{1, 1}, {5, 4}, {8, 6}, {10, 0}, {0, 8}})
        EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, x, y), 0u) << x << ", " << y;
}

TEST(RectangleGraphics, IsWhiteTransparentAndNeverHit) {
    C2DRectangleGraphics graphic;
    graphic.SetSize({10, 10});
    EXPECT_EQ(graphic.GetColor(), CColor(255, 255, 255));
    // The point lies well inside the 10 x 10 area, so the miss is not a matter of edges.
    EXPECT_FALSE(graphic.HitTest({5, 5}));
    EXPECT_TRUE(graphic.IsTransparent());
    GraphicsTest::CGraphicEventsRecorder events(graphic);
    graphic.SetColor(CColor(255, 255, 255));
    graphic.SetColor(CColor(255, 0, 0));
    graphic.SetColor(CColor(255, 0, 0));
    // Three calls, one redraw: white is already the colour, the first red changes it, the second
    // red does not.
    EXPECT_EQ(events.redraws, (std::vector<C2DRectangle>{{0, 0, 10, 10}}));
}
