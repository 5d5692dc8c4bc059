// Tests of the graphics that draws a light widget with its subtree: straight drawing, the opacity
// blend through a 32-bit bitmap (probed by pixels), the cached bitmap and when it goes out of date,
// the children skipped outside the update region, and the hit test over the children.
#include "Orvik/GUI/LightWidget.h"

#include "Orvik/Graphics/Simple2DRegion.h"

#include "../Graphics/DibTestSupport.h"
#include "GUITestLightWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace Orvik::GUI;
using GraphicsTest::ReadDibValue;
using GraphicsTest::SDibTarget;
using GUITest::CTestLightWidget;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;

namespace {

// The channels of a 32-bit pixel.
struct SRecursivePixel {
    int red;
    int green;
    int blue;
};

SRecursivePixel RecursivePixelAt(const Orvik::Graphics::IBitmap& bitmap, int x, int y) {
    const std::uint32_t value = ReadDibValue(bitmap, x, y);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
}

// Each channel within one step of the expected one (the blend rounds).
void ExpectRecursivePixel(const Orvik::Graphics::IBitmap& bitmap, int x, int y, SRecursivePixel expected) {
    const SRecursivePixel actual = RecursivePixelAt(bitmap, x, y);
    EXPECT_LE(std::abs(actual.red - expected.red), 1) << x << ", " << y;
    EXPECT_LE(std::abs(actual.green - expected.green), 1) << x << ", " << y;
    EXPECT_LE(std::abs(actual.blue - expected.blue), 1) << x << ", " << y;
}

// A 40 x 20 target painted blue.
struct SBlueTarget : SDibTarget {
    SBlueTarget() : SDibTarget(40, 20, 32) {
        surface->SetFillColor(CColor(0, 0, 255));
        surface->FillRectangle({0, 0, 40, 20});
    }
};

// A root of 100 x 20 on a visible host, so that repaint requests are accepted.
class LightWidgetGraphics : public GUITest::CGUIWindowTest {
protected:
    LightWidgetGraphics() : root({100, 20}) {
        host.SetSize({100, 20});
        EXPECT_TRUE(host.CreateIn(TopLevel()));
        root.SetHost(&host, nullptr);
    }
    ~LightWidgetGraphics() override { root.RemoveAllChildren(); }

    GUITest::CRecordingHost host;
    CTestLightWidget root;
};

} // namespace

TEST_F(LightWidgetGraphics, AnOpaqueWidgetDrawsStraightAndSkipsChildrenOutsideTheRegion) {
    CTestLightWidget inside({10, 10});
    CTestLightWidget outside({10, 10});
    CTestLightWidget hidden({10, 10});
    inside.SetPosition({5, 5});
    outside.SetPosition({50, 0});
    hidden.Show(false);
    root.AddChild(&inside, false);
    root.AddChild(&outside, false);
    root.AddChild(&hidden, false);
    SBlueTarget target;
    const Orvik::Graphics::CSimple2DRegion region({0, 0, 40, 20});
    root.GetRecursiveGraphics()->Draw(*target.surface, &region);
    EXPECT_EQ(root.content.drawnRegions, std::vector<C2DRectangle>{C2DRectangle(0, 0, 40, 20)});
    // The child gets the region moved into it and clipped to its size.
    EXPECT_EQ(inside.content.drawnRegions, std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 10)});
    EXPECT_TRUE(outside.content.drawnRegions.empty());
    EXPECT_TRUE(hidden.content.drawnRegions.empty());
    EXPECT_EQ(root.GetCachedBitmap(), nullptr);
    // A hidden owner draws nothing at all.
    root.Show(false);
    root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    EXPECT_EQ(root.content.drawnRegions.size(), 1U);
    root.RemoveAllChildren();
}

TEST_F(LightWidgetGraphics, HalfOpacityMixesEveryOpaquePixelHalfWayWithWhatLiesBelow) {
    // A red fill over the whole widget and a green 32-bit image of 10 x 10 at (20, 5) on top.
    Orvik::Graphics::CDIBBitmap image({10, 10}, 32);
    {
        const std::unique_ptr<Orvik::Graphics::IDrawSurface> imageSurface(image.CreateDrawSurface(nullptr));
        imageSurface->SetFillColor(CColor(0, 255, 0));
        imageSurface->FillRectangle({0, 0, 10, 10});
    }
    CTestLightWidget widget({40, 20});
    widget.content.fill = CColor(255, 0, 0);
    widget.content.paint = [&](Orvik::Graphics::IDrawSurface& surface) {
        surface.DrawBitmap(image, {0, 0}, {20, 5}, {10, 10});
        surface.SetColor(CColor(255, 255, 255)); // and a white line of the pen across the bottom
        surface.DrawLine(C2DPoint(2, 16), C2DPoint(18, 16));
    };
    widget.SetOpacity(0.5F);
    SBlueTarget target;
    widget.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "light-widget-half-opacity", 8);
    ASSERT_NE(widget.GetCachedBitmap(), nullptr);
    EXPECT_EQ(widget.GetCachedBitmap()->GetSize(), C2DSize(40, 20));
    EXPECT_EQ(widget.GetCachedBitmap()->GetBitsPerPixel(), 32);
    // Alpha 128 of 255: the fill and the image each land half-way over the blue.
    ExpectRecursivePixel(target.bitmap, 2, 2, {128, 0, 127});
    ExpectRecursivePixel(target.bitmap, 25, 10, {0, 128, 127});
    ExpectRecursivePixel(target.bitmap, 39, 19, {128, 0, 127});
    ExpectRecursivePixel(target.bitmap, 10, 16, {128, 128, 255});
}

TEST_F(LightWidgetGraphics, ACachedTransparentWidgetCoversOnlyWhereItDrew) {
    CTestLightWidget widget({40, 20});
    widget.content.transparent = true;
    widget.content.paint = [](Orvik::Graphics::IDrawSurface& surface) {
        surface.SetFillColor(CColor(0, 255, 0));
        surface.FillRectangle({5, 5, 10, 10});
    };
    widget.SetCached(true);
    SBlueTarget target;
    widget.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "light-widget-cached-transparent", 8);
    ExpectRecursivePixel(target.bitmap, 7, 7, {0, 255, 0});
    ExpectRecursivePixel(target.bitmap, 14, 14, {0, 255, 0});
    ExpectRecursivePixel(target.bitmap, 15, 7, {0, 0, 255});
    ExpectRecursivePixel(target.bitmap, 30, 2, {0, 0, 255});
}

TEST_F(LightWidgetGraphics, ACachedSubtreeIsCopiedUntilARepaintRequestReachesIt) {
    CTestLightWidget child({10, 10});
    child.SetPosition({20, 5});
    child.content.fill = CColor(0, 255, 0);
    root.content.fill = CColor(255, 0, 0);
    root.AddChild(&child, false);
    root.SetCached(true);
    child.SetCached(true);
    SBlueTarget target;
    root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    EXPECT_EQ(root.content.drawnRegions.size(), 1U);
    EXPECT_EQ(child.content.drawnRegions.size(), 1U);
    ExpectRecursivePixel(target.bitmap, 25, 10, {0, 255, 0});
    EXPECT_FALSE(root.IsCacheOutOfDate());
    EXPECT_FALSE(child.IsCacheOutOfDate());

    child.Invalidate();
    EXPECT_TRUE(child.IsCacheOutOfDate());
    EXPECT_TRUE(root.IsCacheOutOfDate());
    root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    EXPECT_EQ(root.content.drawnRegions.size(), 2U);
    EXPECT_EQ(child.content.drawnRegions.size(), 2U);

    // A new content size replaces the bitmap at the next draw.
    root.content.SetSize({120, 20});
    root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    EXPECT_EQ(root.GetCachedBitmap()->GetSize(), C2DSize(120, 20));
    root.SetCached(false);
    EXPECT_EQ(root.GetCachedBitmap(), nullptr);
    root.RemoveAllChildren();
}

TEST_F(LightWidgetGraphics, AnyOpacityDrawsWithinOpaqueAndInvisible) {
    // Above 1 draws as 1 and below 0 as 0: 1.5 must not blend with the low eight bits of
    // its alpha (382), which would show the widget about half transparent.
    const struct {
        float opacity;
        SRecursivePixel pixel;
    } cases[] = {{1.5F, {255, 0, 0}},  {1e30F, {255, 0, 0}},  {std::numeric_limits<float>::infinity(), {255, 0, 0}},
                 {-0.5F, {0, 0, 255}}, {-1e30F, {0, 0, 255}}, {0.0F, {0, 0, 255}},
                 {0.5F, {128, 0, 127}}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.opacity);
        CTestLightWidget widget({40, 20});
        widget.content.fill = CColor(255, 0, 0);
        widget.SetOpacity(entry.opacity);
        SBlueTarget target;
        widget.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
        ExpectRecursivePixel(target.bitmap, 10, 10, entry.pixel);
    }
}

TEST_F(LightWidgetGraphics, HitTestTriesTheChildrenAndTransparencyIsTheContents) {
    CTestLightWidget child({10, 20});
    child.SetPosition({50, 0});
    child.content.hits = {{5, 5}};
    root.AddChild(&child, false);
    Orvik::Graphics::I2DGraphics& graphics = *root.GetRecursiveGraphics();
    EXPECT_TRUE(graphics.HitTest({55, 5}));
    EXPECT_FALSE(graphics.HitTest({56, 5}));
    child.Show(false); // hidden children are tried too
    EXPECT_TRUE(graphics.HitTest({55, 5}));
    EXPECT_FALSE(root.HitTest({55, 5}));

    root.SetOpacity(0.5F);
    EXPECT_FALSE(graphics.IsTransparent());
    root.content.transparent = true;
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_EQ(graphics.GetSize(), C2DSize(100, 20));
    root.RemoveAllChildren();
}
