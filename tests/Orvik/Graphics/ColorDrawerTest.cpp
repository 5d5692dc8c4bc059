// The solid colour graphic: what it fills, its fixed hit-test answer and its colour setter.
#include "Orvik/Graphics/ColorDrawer.h"

#include "DibTestSupport.h"
#include "GraphicEventsRecorder.h"
#include "RecordingDrawSurface.h"

#include "Orvik/Graphics/Simple2DRegion.h"

#include <gtest/gtest.h>

using GraphicsTest::CGraphicEventsRecorder;
using GraphicsTest::CRecordingDrawSurface;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CColorDrawer;
using Orvik::Graphics::CSimple2DRegion;

TEST(ColorDrawer, FillsTheWholeAreaOrTheRegionsBoundingBoxAndSavesNoState) {
    CColorDrawer drawer(CColor(10, 20, 30), true);
    drawer.SetSize({40, 30});
    CRecordingDrawSurface surface;
    drawer.Draw(surface, nullptr);
    // The whole log is compared, so a SaveState or any other extra call would fail the test.
    EXPECT_EQ(surface.GetLog(), (std::vector<std::string>{"SetFillColor(10, 20, 30)", "FillRectangle(0, 0, 40, 30)"}));

    // Two separate rectangles: their bounding box is filled, also between them.
    CSimple2DRegion region(C2DRectangle(2, 3, 4, 4));
    CSimple2DRegion second(C2DRectangle(20, 10, 5, 6));
    // The first region takes the union in place. It spans 2 to 25 across and 3 to 16 down, so the
    // box is 23 wide and 13 high.
    CombineRgn(region.GetHandle(), region.GetHandle(), second.GetHandle(), RGN_OR);
    surface.ClearLog();
    drawer.Draw(surface, &region);
    EXPECT_EQ(surface.GetLog(), (std::vector<std::string>{"SetFillColor(10, 20, 30)", "FillRectangle(2, 3, 23, 13)"}));
}

TEST(ColorDrawer, PaintsItsColourIntoABitmap) {
    GraphicsTest::SDibTarget target(12, 8, 32);
    CColorDrawer drawer(CColor(200, 40, 0), false);
    drawer.SetSize({8, 5});
    drawer.Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "ColorDrawer", 8);
    // Alpha 255, then 200, 40 and 0 in hexadecimal: the fill leaves opaque pixels although the
    // bitmap started at zero.
    const std::uint32_t opaqueOrange = 0xFFC82800;
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 0, 0), opaqueOrange);
    // The 8 x 5 area ends at pixel (7, 4); one column or one row further the bitmap must still be
    // zero.
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 7, 4), opaqueOrange);
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 8, 4), 0u);
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 7, 5), 0u);
}

TEST(ColorDrawer, HitTestAnswerIsFixedEverywhereAndItIsNeverTransparent) {
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        CColorDrawer drawer(CColor(), answer);
        drawer.SetSize({10, 10});
        // The last two points lie outside the 10 x 10 area, and they too get the answer given to
        // the constructor.
        for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(9, 9), C2DPoint(10, 10), C2DPoint(-5, 300)})
            EXPECT_EQ(drawer.HitTest(point), answer);
        EXPECT_FALSE(drawer.IsTransparent());
    }
}

TEST(ColorDrawer, ChangingTheColourInvalidatesOncePerChange) {
    CColorDrawer drawer(CColor(1, 2, 3), true);
    drawer.SetSize({6, 4});
    // The recorder is attached after SetSize, so it holds only what the colour changes cause.
    CGraphicEventsRecorder events(drawer);
    drawer.SetColor(CColor(1, 2, 3));
    EXPECT_TRUE(events.redraws.empty());
    drawer.SetColor(CColor(1, 2, 4));
    // Setting the same colour again raises nothing, so the three calls leave one redraw of the
    // whole area.
    drawer.SetColor(CColor(1, 2, 4));
    EXPECT_EQ(events.redraws, (std::vector<C2DRectangle>{{0, 0, 6, 4}}));
    EXPECT_EQ(drawer.GetColor(), CColor(1, 2, 4));
}
