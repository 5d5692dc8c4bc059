// Tests of the drawer of native widgets by pixels: a window that paints a known colour is drawn into
// a bitmap straight at full opacity and blended over what lies below at half opacity; the cached
// bitmap, invisible widgets, the print flags and the hit test.
#include "Orvik/GUI/WidgetDrawer.h"

#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace Orvik::GUI;
using Orvik::Graphics::CColor;

namespace {

// Lets a child window paint a known colour through the message hook, draws it with its adapter's
// drawer into a white bitmap in memory and reads single pixels back. The window fills only its
// left half, so one drawing shows both what was painted and what became of the untouched part. The
// fixture sets up window, hook, adapter and surface in that order; the tests then change opacity,
// size, visibility or the hit answer and look at the pixels, the recorded print flags and the
// cached bitmap.
constexpr int kDrawnWidth = 40;
constexpr int kDrawnHeight = 20;
const CColor kPaintedColour(100, 150, 200);
const CColor kBelowColour(255, 255, 255);

// A child window that paints the left half of its client area on WM_PRINTCLIENT and nothing else
// (it erases nothing), under the widget seen through its adapter, drawn into a white 32-bit bitmap.
class WidgetDrawers : public GUITest::CGUIWindowTest {
protected:
    WidgetDrawers() : parent(TopLevel()) {
        painting = Child(parent, WS_CHILD | WS_VISIBLE, {5, 5, 5 + kDrawnWidth, 5 + kDrawnHeight});
        hook = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (window != painting)
                return std::nullopt;
            // Only noted here: WM_PRINT still falls through to nullopt below, and its default
            // handling is what sends the WM_PRINTCLIENT that paints.
            if (message == WM_PRINT)
                printFlags.push_back(lParam);
            // Claims the background is erased without touching it, so the right half keeps
            // whatever the target held before.
            if (message == WM_ERASEBKGND)
                return 1;
            // Answers only while a test has set hitAnswer; otherwise the window's own hit test
            // applies.
            if (message == WM_NCHITTEST && hitAnswer)
                return *hitAnswer;
            if (message != WM_PRINTCLIENT)
                return std::nullopt;
            RECT client{};
            GetClientRect(window, &client);
            // FillRect leaves out the right edge: at a width of 40 the columns 0 to 19 are painted
            // and 20 to 39 are not.
            RECT left{0, 0, client.right / 2, client.bottom};
            HBRUSH brush = CreateSolidBrush(kPaintedColour.ToColorRef());
            FillRect(reinterpret_cast<HDC>(wParam), &left, brush);
            DeleteObject(brush);
            return 0;
        };
        widget = WidgetFromHandle(painting);
        target = std::make_unique<Orvik::Graphics::CDIBBitmap>(Orvik::Core::C2DSize(kDrawnWidth, kDrawnHeight), 32);
        surface.reset(target->CreateDrawSurface(nullptr));
        surface->SetFillColor(kBelowColour);
        surface->FillRectangle({0, 0, kDrawnWidth, kDrawnHeight});
    }
    ~WidgetDrawers() override {
        surface.reset();
        // The hook captures this and reads the fixture's members, so it has to go before they do.
        hook = nullptr;
    }

    CColor At(int x, int y) {
        std::unique_ptr<Orvik::Graphics::IRGBPixelAccess> pixels(target->CreatePixelAccess());
        return pixels->GetPixel({x, y});
    }
    // Reaches the members that only the concrete drawer is asked for here, such as
    // GetCachedBitmap; a drawer of another type makes the cast throw.
    CWidgetDrawer& Drawer() { return dynamic_cast<CWidgetDrawer&>(widget->GetDrawer()); }

    HWND parent;
    HWND painting;
    IWidget* widget = nullptr;
    std::unique_ptr<Orvik::Graphics::CDIBBitmap> target;
    std::unique_ptr<Orvik::Graphics::IDrawSurface> surface;
    std::vector<LPARAM> printFlags;
    std::optional<LRESULT> hitAnswer;
};

// Allows a difference of 1 in each channel, as blending may round either way.
void ExpectNear(const CColor& actual, const CColor& expected) {
    EXPECT_LE(std::abs(actual.red - expected.red), 1) << int(actual.red) << " vs " << int(expected.red);
    EXPECT_LE(std::abs(actual.green - expected.green), 1) << int(actual.green) << " vs " << int(expected.green);
    EXPECT_LE(std::abs(actual.blue - expected.blue), 1) << int(actual.blue) << " vs " << int(expected.blue);
}

} // namespace

TEST_F(WidgetDrawers, PrintAnOpaqueWidgetStraightIntoTheSurface) {
    widget->GetDrawer().Draw(*surface, nullptr);
    EXPECT_EQ(At(2, 2), kPaintedColour);
    // Column 19 in the bottom row is the last painted corner.
    EXPECT_EQ(At(kDrawnWidth / 2 - 1, kDrawnHeight - 1), kPaintedColour);
    EXPECT_EQ(At(kDrawnWidth / 2 + 1, 2), kBelowColour); // left unpainted
    EXPECT_EQ(Drawer().GetCachedBitmap(), nullptr);
    EXPECT_EQ(printFlags, std::vector<LPARAM>{15});
}

TEST_F(WidgetDrawers, BlendATranslucentWidgetWithWhatLiesBelow) {
    // Red 100 over white gives 100 * 128 / 255 + 255 * 127 / 255, about 177, which is within 1 of
    // the expected 178. The unpainted half gives 0 + 127: the widget is first printed into a
    // bitmap of its own, whose black is blended too, whereas direct printing left the white alone.
    widget->SetOpacity(0.5F);
    widget->GetDrawer().Draw(*surface, nullptr);
    // Half-way between the painted colour and white (alpha 128 of 255).
    ExpectNear(At(2, 2), CColor(178, 203, 228));
    // The black backdrop of what the window left unpainted, at half strength.
    ExpectNear(At(kDrawnWidth - 2, 2), CColor(127, 127, 127));
    ASSERT_NE(Drawer().GetCachedBitmap(), nullptr);
    EXPECT_EQ(Drawer().GetCachedBitmap()->GetBitsPerPixel(), 32);
}

TEST_F(WidgetDrawers, KeepTheCachedBitmapUntilTheWidgetIsOpaqueOrResized) {
    widget->SetOpacity(0.5F);
    widget->GetDrawer().Draw(*surface, nullptr);
    const Orvik::Graphics::IBitmap* cached = Drawer().GetCachedBitmap();
    ASSERT_NE(cached, nullptr);
    widget->GetDrawer().Draw(*surface, nullptr);
    EXPECT_EQ(Drawer().GetCachedBitmap(), cached);
    // Going from one translucent value to another keeps the bitmap; the size does not depend on
    // opacity.
    widget->SetOpacity(0.75F);
    EXPECT_EQ(Drawer().GetCachedBitmap(), cached);
    widget->SetSize({30, 10});
    widget->GetDrawer().Draw(*surface, nullptr);
    ASSERT_NE(Drawer().GetCachedBitmap(), nullptr);
    EXPECT_EQ(Drawer().GetCachedBitmap()->GetSize(), Orvik::Core::C2DSize(30, 10));
    // Becoming opaque drops the bitmap at once, without another draw, so a pointer taken from
    // GetCachedBitmap earlier is dead after this.
    widget->SetOpacity(1.0F);
    EXPECT_EQ(Drawer().GetCachedBitmap(), nullptr);
}

TEST_F(WidgetDrawers, DrawNothingForAnInvisibleWidget) {
    ShowWindow(painting, SW_HIDE);
    widget->GetDrawer().Draw(*surface, nullptr);
    // No WM_PRINT was sent at all, so the surface stays white.
    EXPECT_TRUE(printFlags.empty());
    EXPECT_EQ(At(2, 2), kBelowColour);
}

TEST_F(WidgetDrawers, PrintChildrenWhenAsked) {
    Drawer().SetPrintChildren(true);
    widget->GetDrawer().Draw(*surface, nullptr);
    // 31 is the 15 of a plain draw plus 16, the bit that SetPrintChildren adds.
    EXPECT_EQ(printFlags, std::vector<LPARAM>{31});
}

TEST_F(WidgetDrawers, HitOnlyWhereTheWindowAnswersAPart) {
    // A part outside the client area, such as the caption, counts as a hit; nowhere, transparent
    // and error do not.
    const std::pair<LRESULT, bool> cases[] = {
        {HTCLIENT, true}, {HTCAPTION, true}, {HTNOWHERE, false}, {HTTRANSPARENT, false}, {HTERROR, false}};
    for (const auto& [answer, hit] : cases) {
        hitAnswer = answer;
        EXPECT_EQ(widget->GetDrawer().HitTest({1, 1}), hit) << answer;
    }
    // Never created, so there is no window to ask and the answer is a miss.
    GUITest::CRecordingWidget windowLess;
    EXPECT_FALSE(windowLess.GetDrawer().HitTest({1, 1}));
}
