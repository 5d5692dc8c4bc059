// Tests of how native widgets paint, by the pixels of the stand-in's window surfaces and by a
// graphic that records the regions it is asked to draw: back buffers with their stale region,
// composition of transparent and translucent children over what lies below, the repaint around a
// moved child, background erasing, printing and the draw surface made for a device context.
#include "Orvik/GUI/Widget.h"

#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/ISimple2DRegion.h"
#include "Platform/Desktop.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::GUI;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;

namespace {

// Paints a parent widget and its children into a simulated window and checks single pixels
// together with the regions each graphic was asked to draw. Changing a graphic's colour between
// two paints tells copying from rendering: old colour means copied from a buffer, new colour means
// drawn again. Tests usually call Capture once to settle the first paints, clear drawn, act, then
// capture again. The parent fills the top-level window from its origin, so image coordinates are
// also the parent's client coordinates.
const CColor kPaintRed(220, 30, 30);
const CColor kPaintBlue(20, 40, 200);
const CColor kPaintGreen(30, 200, 60);

// Fills what it is asked to draw with its colour (only its left half when transparent) and keeps
// the bounding box of every region it was given.
class CPaintRecordingGraphics : public Orvik::Graphics::C2DGraphicsBase {
public:
    explicit CPaintRecordingGraphics(const CColor& colour) : colour(colour) {}

    // Logs the region's bounding box, or an empty rectangle when there is no region. The fill is
    // not cut to the region, so pixels that keep their old colour outside it show that the surface
    // was clipped. A transparent graphic 80 wide fills x 0 to 39 and leaves the rest to what lies
    // below.
    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion* region) override {
        drawn.push_back(region != nullptr ? region->GetBoundingBox() : C2DRectangle());
        const C2DSize size = GetSize();
        surface.SetFillColor(colour);
        surface.FillRectangle({0, 0, transparent ? size.width / 2 : size.width, size.height});
    }
    bool HitTest(const Orvik::Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return transparent; }

    CColor colour;
    bool transparent = false;
    std::vector<C2DRectangle> drawn;
};

// A child widget with its own recording graphic.
struct SPaintedChild {
    // The graphic is attached before the window exists, so the first paint already uses it.
    explicit SPaintedChild(const CColor& colour, bool transparent = false) : graphics(colour) {
        graphics.transparent = transparent;
        widget.graphics = &graphics;
    }
    // Declared before the widget and therefore destroyed after it, as the widget keeps a pointer
    // to it.
    CPaintRecordingGraphics graphics;
    GUITest::CRecordingWidget widget;
};

// A parent widget filling a top-level window, with children placed in it.
class WidgetPainting : public GUITest::CGUIWindowTest {
protected:
    WidgetPainting() : top(TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 120})) {
        parent.graphics = &parentGraphics;
        Make(parent, top, {0, 0, 200, 120});
    }
    // Delivers what is still queued while the parent and its graphic are alive; members are
    // destroyed only after this body.
    ~WidgetPainting() override { Platform::Desktop::PumpUntilIdle(); }

    // Position and size are set before the window is created, in client coordinates of the window
    // it goes into. ASSERT_TRUE needs a function returning void, and a failure ends only this one.
    static void Make(GUITest::CRecordingWidget& widget, HWND in, const C2DRectangle& rectangle) {
        widget.SetPosition({rectangle.x, rectangle.y});
        widget.SetSize({rectangle.width, rectangle.height});
        ASSERT_TRUE(widget.CreateIn(in));
    }

    // Pumping first carries out the pending paints, so some tests call this only to bring the
    // window up to date. The whole top-level window is captured, with the children in it.
    Platform::Desktop::SImage Capture() {
        Platform::Desktop::PumpUntilIdle();
        std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(top);
        EXPECT_TRUE(image.has_value());
        // With the variable set, the image is also saved for viewing. The name is that of the
        // running test, so several captures in one test share one file name.
        if (const char* folder = std::getenv("ORVIK_PAINT_PNG_DIR"))
            Platform::Desktop::SavePng(*image, std::string(folder) + "/" +
                                                   testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                   ".png");
        return *image;
    }

    HWND top;
    // Must stay above parent, which points to it and has to be destroyed first.
    CPaintRecordingGraphics parentGraphics{kPaintRed};
    GUITest::CRecordingWidget parent;
};

// Compares channel by channel; without a tolerance the colours must be equal.
void ExpectColour(const Platform::Desktop::SImage& image, int x, int y, const CColor& expected, int tolerance = 0) {
    const COLORREF actual = image.At(x, y);
    EXPECT_LE(std::abs(GetRValue(actual) - expected.red), tolerance) << "at " << x << ", " << y;
    EXPECT_LE(std::abs(GetGValue(actual) - expected.green), tolerance) << "at " << x << ", " << y;
    EXPECT_LE(std::abs(GetBValue(actual) - expected.blue), tolerance) << "at " << x << ", " << y;
}

// The expected mix at opacity 0.5, rounded down per channel: green (30, 200, 60) over red (220,
// 30, 30) gives (125, 115, 45).
CColor HalfWay(const CColor& over, const CColor& below) {
    const auto mix = [](int a, int b) { return static_cast<unsigned char>((a + b) / 2); };
    return {mix(over.red, below.red), mix(over.green, below.green), mix(over.blue, below.blue)};
}

TEST_F(WidgetPainting, BackBufferCopiesOnExposureAndRendersOnlyWhatTheToolkitInvalidates) {
    for (const int offscreenType : {1, 2}) {
        SCOPED_TRACE(offscreenType);
        // The first round leaves the colour blue, so it goes back to red before the next kind of
        // buffer is filled.
        parentGraphics.colour = kPaintRed;
        parent.SetDoubleBuffered(offscreenType);
        Capture();
        parentGraphics.drawn.clear();

        // Uncovering: copied from the buffer, the graphics not asked.
        parentGraphics.colour = kPaintBlue;
        // The graphic would now draw blue, so a red pixel can only come from the buffer.
        Platform::Desktop::ExposeWindow(parent.GetHandle());
        ExpectColour(Capture(), 50, 50, kPaintRed);
        EXPECT_TRUE(parentGraphics.drawn.empty());
    }

    // Invalidating through the toolkit renders that part again, and only that part.
    parent.InvalidateRectangle({10, 20, 30, 40});
    Platform::Desktop::SImage invalidated = Capture();
    ASSERT_EQ(parentGraphics.drawn.size(), 1U);
    EXPECT_EQ(parentGraphics.drawn[0], C2DRectangle(10, 20, 30, 40));
    ExpectColour(invalidated, 15, 25, kPaintBlue);
    ExpectColour(invalidated, 39, 59, kPaintBlue);
    ExpectColour(invalidated, 40, 60, kPaintRed);
    ExpectColour(invalidated, 100, 100, kPaintRed);
    // Rendering the stale part clears the record of it; a leftover would be drawn again at the
    // next exposure.
    EXPECT_EQ(parent.GetStaleRegion(), nullptr);
}

TEST_F(WidgetPainting, WithoutBufferEveryPaintRendersTheUpdateRegion) {
    Capture();
    parentGraphics.drawn.clear();
    // A RECT holds corners: 5 to 25 and 6 to 16 become the size 20 x 10 in the recorded rectangle.
    const RECT part{5, 6, 25, 16};
    Platform::Desktop::ExposeWindow(parent.GetHandle(), &part);
    Capture();
    ASSERT_EQ(parentGraphics.drawn.size(), 1U);
    EXPECT_EQ(parentGraphics.drawn[0], C2DRectangle(5, 6, 20, 10));
}

TEST_F(WidgetPainting, ChangingTheOffscreenTypeRendersTheWholeWidgetIntoTheNewBuffer) {
    Capture();
    parentGraphics.colour = kPaintGreen;
    // Nothing is invalidated here by the test, so the switch itself has to bring about a full
    // repaint; the two points checked lie near opposite corners.
    parent.SetDoubleBuffered(2);
    const Platform::Desktop::SImage image = Capture();
    ExpectColour(image, 1, 1, kPaintGreen);
    ExpectColour(image, 198, 118, kPaintGreen);

    parent.SetDoubleBuffered(0);
    EXPECT_EQ(parent.GetStaleRegion(), nullptr);
    parent.InvalidateRectangle({0, 0, 10, 10});
    EXPECT_EQ(parent.GetStaleRegion(), nullptr); // no buffer, nothing stale
}

TEST_F(WidgetPainting, TransparentChildShowsItsParentAndTheSiblingBelowIt) {
    SPaintedChild belowChild(kPaintBlue);
    GUITest::CRecordingWidget& below = belowChild.widget;
    Make(below, parent.GetHandle(), {60, 0, 80, 120});
    SPaintedChild overChild(kPaintGreen, true);
    GUITest::CRecordingWidget& over = overChild.widget;
    Make(over, parent.GetHandle(), {20, 20, 80, 40}); // covers the parent from 20 to 60, below from 60
    // The buffer has to take in what lies below as well, or the right half would show neither
    // parent nor sibling.
    over.SetDoubleBuffered(2);

    const Platform::Desktop::SImage image = Capture();
    ExpectColour(image, 30, 30, kPaintGreen); // its own left half
    ExpectColour(image, 59, 30, kPaintGreen);
    ExpectColour(image, 62, 30, kPaintBlue); // its right half shows the sibling below
    ExpectColour(image, 99, 59, kPaintBlue);
    ExpectColour(image, 10, 10, kPaintRed);
    // The sibling ends at x 139, so 150 shows the parent again, while 130 is sibling outside the
    // transparent child.
    ExpectColour(image, 150, 30, kPaintRed);
    ExpectColour(image, 130, 30, kPaintBlue);
}

TEST_F(WidgetPainting, TransparentChildWithoutParentStripShowsTheParent) {
    SPaintedChild overChild(kPaintGreen, true);
    GUITest::CRecordingWidget& over = overChild.widget;
    // Spans x 100 to 159 and draws up to 129; without a buffer or a sibling, the rest must show
    // the parent.
    Make(over, parent.GetHandle(), {100, 50, 60, 30});
    const Platform::Desktop::SImage image = Capture();
    ExpectColour(image, 110, 60, kPaintGreen);
    ExpectColour(image, 140, 60, kPaintRed);
}

TEST_F(WidgetPainting, TranslucentChildWithGraphicsIsMixedHalfWayWithItsParent) {
    SPaintedChild painted(kPaintGreen);
    GUITest::CRecordingWidget& child = painted.widget;
    Make(child, parent.GetHandle(), {40, 30, 60, 40});
    // The graphic itself is opaque, so the mixing comes from the opacity alone. A tolerance of 2
    // allows for rounding in the blend.
    child.SetOpacity(0.5F);
    const Platform::Desktop::SImage image = Capture();
    ExpectColour(image, 50, 40, HalfWay(kPaintGreen, kPaintRed), 2);
    ExpectColour(image, 99, 69, HalfWay(kPaintGreen, kPaintRed), 2);
    ExpectColour(image, 30, 40, kPaintRed);
}

TEST_F(WidgetPainting, MovedAndShrunkChildLeavesNoCopyBehind) {
    SPaintedChild painted(kPaintBlue);
    GUITest::CRecordingWidget& child = painted.widget;
    Make(child, parent.GetHandle(), {10, 10, 50, 50});
    parent.SetDoubleBuffered(2);
    ExpectColour(Capture(), 30, 30, kPaintBlue);

    // The old place must be repainted without the test invalidating anything, and the parent's
    // buffer must not bring the child's picture back.
    child.SetPosition({100, 40});
    Platform::Desktop::SImage moved = Capture();
    ExpectColour(moved, 30, 30, kPaintRed);
    ExpectColour(moved, 120, 60, kPaintBlue);

    // The child now covers x 100 to 119 and y 40 to 59. The point (140, 80) belonged to it before
    // and must turn red.
    child.SetSize({20, 20});
    Platform::Desktop::SImage shrunk = Capture();
    ExpectColour(shrunk, 110, 50, kPaintBlue);
    ExpectColour(shrunk, 140, 80, kPaintRed);
}

TEST_F(WidgetPainting, BufferedTransparentWidgetAboveForgetsAChildThatMovedAway) {
    SPaintedChild painted(kPaintBlue);
    GUITest::CRecordingWidget& child = painted.widget;
    Make(child, parent.GetHandle(), {150, 40, 40, 40});
    SPaintedChild coverChild(kPaintGreen, true); // draws 100 to 150, shows what lies below from 150 on
    GUITest::CRecordingWidget& cover = coverChild.widget;
    Make(cover, parent.GetHandle(), {100, 0, 100, 120});
    cover.SetDoubleBuffered(2);
    ExpectColour(Capture(), 170, 60, kPaintBlue);

    // The cover's buffer holds a blue copy of the child from x 150 on. The cover itself neither
    // moves nor changes, so the child's move has to make that part of its buffer stale.
    child.SetPosition({10, 10});
    const Platform::Desktop::SImage moved = Capture();
    ExpectColour(moved, 170, 60, kPaintRed);
    ExpectColour(moved, 30, 30, kPaintBlue);
    ExpectColour(moved, 120, 60, kPaintGreen);

    child.SetPosition({160, 10});
    // No pump runs between move and resize. The point (180, 30) lies within the child at its old
    // size of 40 x 40 but outside the final 10 x 10, so it must show red.
    child.SetSize({10, 10});
    const Platform::Desktop::SImage shrunk = Capture();
    ExpectColour(shrunk, 165, 15, kPaintBlue);
    ExpectColour(shrunk, 180, 30, kPaintRed);
}

TEST_F(WidgetPainting, GraphicsNeverLetTheBackgroundBeErased) {
    Capture();
    HDC dc = GetDC(parent.GetHandle());
    parentGraphics.drawn.clear();
    // The result 1 reports the background as erased although nothing was drawn, which spares a
    // flash of background before the paint.
    EXPECT_EQ(SendMessageA(parent.GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_TRUE(parentGraphics.drawn.empty());

    parent.SetEraseBackground(true);
    const RECT box{3, 4, 33, 24};
    // With erasing on, the graphic is asked only for the clip of the context: corners (3, 4) and
    // (33, 24) give 30 x 20.
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    EXPECT_EQ(SendMessageA(parent.GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ASSERT_EQ(parentGraphics.drawn.size(), 1U);
    EXPECT_EQ(parentGraphics.drawn[0], C2DRectangle(3, 4, 30, 20));
    ReleaseDC(parent.GetHandle(), dc);
}

TEST_F(WidgetPainting, PrintClientDrawsWithinTheContextClipOrTheWholeClientArea) {
    Capture();
    Orvik::Graphics::CDIBBitmap bitmap(C2DSize(200, 120), 32);
    std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    parentGraphics.drawn.clear();
    SendMessageA(parent.GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface->GetHandle()), PRF_CLIENT);
    ASSERT_EQ(parentGraphics.drawn.size(), 1U);
    EXPECT_EQ(parentGraphics.drawn[0], C2DRectangle(0, 0, 200, 120));

    // Moves the origin so that logical and device coordinates differ. The region is expected in
    // logical ones, starting at (0, 0) rather than (10, 5).
    surface->OffsetOrigin({10, 5});
    surface->IntersectClipRectangle({0, 0, 20, 10}); // device (10, 5) to (30, 15)
    parentGraphics.drawn.clear();
    SendMessageA(parent.GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface->GetHandle()), PRF_CLIENT);
    ASSERT_EQ(parentGraphics.drawn.size(), 1U);
    EXPECT_EQ(parentGraphics.drawn[0], C2DRectangle(0, 0, 20, 10));
}

TEST_F(WidgetPainting, DrawSurfaceForADeviceContext) {
    EXPECT_EQ(CWidget::CreateDrawSurfaceForDC(nullptr), nullptr);

    Orvik::Graphics::CDIBBitmap bitmap(C2DSize(8, 8), 24);
    HDC memory = CreateCompatibleDC(nullptr);
    // The surface gets only the context, so it has to find the 24-bit bitmap through what is
    // selected there.
    HGDIOBJ previous = SelectObject(memory, bitmap.GetHandle());
    std::unique_ptr<Orvik::Graphics::IAdaptedDrawSurface> dibSurface(CWidget::CreateDrawSurfaceForDC(memory));
    ASSERT_NE(dibSurface->GetBitmap(), nullptr);
    EXPECT_EQ(dibSurface->GetBitmap()->GetBitsPerPixel(), 24);
    // Detaching hands the context back to the test, which deletes it itself. The old object is
    // selected again first, since GDI does not delete a bitmap that is still selected into a
    // context.
    EXPECT_EQ(dibSurface->DetachHandle(), memory);
    SelectObject(memory, previous);
    DeleteDC(memory);

    HDC windowDc = GetDC(parent.GetHandle());
    std::unique_ptr<Orvik::Graphics::IAdaptedDrawSurface> plain(CWidget::CreateDrawSurfaceForDC(windowDc));
    // A window's context has no bitmap of its own to offer, so the surface reports none.
    EXPECT_EQ(plain->GetBitmap(), nullptr);
    plain->DetachHandle();
    ReleaseDC(parent.GetHandle(), windowDc);
}

TEST_F(WidgetPainting, EmptyClientAreaMakesNoBufferAndPaintsNothing) {
    SPaintedChild emptyChild(kPaintBlue);
    GUITest::CRecordingWidget& empty = emptyChild.widget;
    CPaintRecordingGraphics& emptyGraphics = emptyChild.graphics;
    Make(empty, parent.GetHandle(), {0, 0, 0, 30});
    empty.SetDoubleBuffered(2);
    // Zero and negative sizes must be accepted without a buffer being made.
    empty.UpdateBackBuffers(0, 30);
    empty.UpdateBackBuffers(-5, -5);
    InvalidateRect(empty.GetHandle(), nullptr, TRUE);
    Capture();
    EXPECT_TRUE(emptyGraphics.drawn.empty());
}

TEST_F(WidgetPainting, BufferThatCannotBeHadLeavesThePaintUndrawnAndStale) {
    parent.SetDoubleBuffered(2);
    Capture();
    parentGraphics.drawn.clear();
    parent.InvalidateRectangle({0, 0, 20, 20});
    // Lets one creation of a compatible context fail. UpdateWindow then paints at once, without
    // the queue, so the failure hits exactly this paint.
    Platform::Testing::FailNextCompatibleDCs(1); // no context for the buffer's surface
    UpdateWindow(parent.GetHandle());
    EXPECT_TRUE(parentGraphics.drawn.empty());
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(parent.GetHandle(), &update, FALSE)); // validated all the same
    ASSERT_NE(parent.GetStaleRegion(), nullptr); // rendered at the next paint there, even an exposure
    // The exposed area, 30 x 30, is larger than the stale one. Only the stale 20 x 20 is rendered;
    // the rest comes from the buffer.
    const RECT exposed{0, 0, 30, 30};
    Platform::Desktop::ExposeWindow(parent.GetHandle(), &exposed);
    Capture();
    ASSERT_EQ(parentGraphics.drawn.size(), 1U);
    EXPECT_EQ(parentGraphics.drawn[0], C2DRectangle(0, 0, 20, 20));
}

TEST_F(WidgetPainting, HugeWidgetGetsNoBufferAndNoCrash) {
    SPaintedChild huge(kPaintBlue);
    // 900 million pixels at four bytes each would take 3.6 billion bytes, more than a signed
    // 32-bit size can hold.
    Make(huge.widget, parent.GetHandle(), {0, 0, 30000, 30000});
    huge.widget.SetDoubleBuffered(2);
    InvalidateRect(huge.widget.GetHandle(), nullptr, TRUE);
    UpdateWindow(huge.widget.GetHandle());
    EXPECT_TRUE(huge.graphics.drawn.empty());
    RECT update{};
    // The window must be validated even when nothing could be drawn: WM_PAINT keeps coming while
    // an update region remains, and the pump would never become idle.
    EXPECT_FALSE(GetUpdateRect(huge.widget.GetHandle(), &update, FALSE));
}

} // namespace
