// Offscreens: painting into one through its surface and copying it to a window, the states without
// a bitmap, and what the surface and the record leave behind.
#include "Orvik/Graphics/Offscreen.h"

#include "DibTestSupport.h"
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CDDBOffscreen;
using Orvik::Graphics::CDrawSurface;
using Orvik::Graphics::COffscreen;
using Orvik::Graphics::IDrawSurface;
using Platform::Desktop::CountGdiObjects;

namespace {

// A visible top-level window of the given client size, destroyed with the fixture.
class COffscreenTestWindow {
public:
    // A popup window has no caption or border, so its client area is as large as the size given.
    // The class has no background brush, so the default window procedure paints nothing into it.
    COffscreenTestWindow(int width, int height) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "OrvikOffscreenTestWindow";
        // The result is not checked, because a second window in the same process finds the class
        // already registered and can use it by name.
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                   nullptr, nullptr, nullptr, nullptr);
    }
    // The destructor destroys the window, so a copy would destroy the same handle twice.
    COffscreenTestWindow(const COffscreenTestWindow&) = delete;
    COffscreenTestWindow& operator=(const COffscreenTestWindow&) = delete;
    ~COffscreenTestWindow() { DestroyWindow(m_window); }

    HWND GetHandle() const { return m_window; }
    // Reads the client area back as an image. A failed capture is reported as a test failure and
    // gives an empty image, so callers get a value to go on with.
    Platform::Desktop::SImage Capture(const char* pngName) const {
        std::string error;
        std::optional<Platform::Desktop::SImage> image =
            Platform::Desktop::CaptureWindow(m_window, Platform::Desktop::ECapture::Client, &error);
        EXPECT_TRUE(image.has_value()) << error;
        // The picture is written to disk just when this variable names a folder, and pngName has
        // no other use.
        if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"); folder != nullptr && image)
            Platform::Desktop::SavePng(*image, std::string(folder) + "/" + pngName + ".png");
        return image.value_or(Platform::Desktop::SImage{});
    }

private:
    HWND m_window = nullptr;
};

// A red frame around the whole offscreen, a blue block at (100, 50) of 40 x 30, the rest grey.
void PaintOffscreenPicture(IDrawSurface& surface, const C2DSize& size) {
    // The order matters: the grey fill covers the whole area and would wipe out the frame and the
    // block if it came later. The fill colour and the line colour are set separately, so the frame
    // stays red whatever the fill is.
    surface.SetFillColor(CColor(128, 128, 128));
    surface.FillRectangle({{0, 0}, size});
    surface.SetColor(CColor(255, 0, 0));
    surface.DrawRectangle({{0, 0}, size});
    surface.SetFillColor(CColor(0, 0, 255));
    surface.FillRectangle({100, 50, 40, 30});
}

} // namespace

TEST(Offscreen, PaintsIntoItsBitmapAndCopiesItToTheWindow) {
    COffscreenTestWindow window(300, 200);
    ASSERT_NE(window.GetHandle(), nullptr);
    CDrawSurface windowSurface(GetDC(window.GetHandle()));
    CDDBOffscreen offscreen({300, 200}, &windowSurface);
    EXPECT_EQ(offscreen.GetSize(), C2DSize(300, 200));
    {
        // The inner scope ends this surface before the offscreen is copied. While it lives, the
        // bitmap is selected into its device context, and a bitmap can be selected into just one
        // at a time.
        std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(&windowSurface));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetBitmap(), nullptr);
        // The cast picks the const overload, so both forms are checked. An offscreen surface
        // offers no bitmap object through either.
        EXPECT_EQ(static_cast<const IDrawSurface&>(*surface).GetBitmap(), nullptr);
        PaintOffscreenPicture(*surface, {300, 200});
    }
    // Nothing reached the window yet.
    EXPECT_EQ(window.Capture("OffscreenBeforeCopy").At(120, 60), RGB(0, 0, 0));
    windowSurface.DrawOffscreen(offscreen, {0, 0});
    const Platform::Desktop::SImage image = window.Capture("OffscreenCopied");
    ASSERT_EQ(image.width, 300);
    EXPECT_EQ(image.At(0, 0), RGB(255, 0, 0));
    // The frame lies inside its rectangle: with a size of 300 x 200, the right and bottom lines
    // are at 299 and 199.
    EXPECT_EQ(image.At(299, 199), RGB(255, 0, 0));
    EXPECT_EQ(image.At(150, 199), RGB(255, 0, 0));
    EXPECT_EQ(image.At(1, 1), RGB(128, 128, 128));
    EXPECT_EQ(image.At(298, 198), RGB(128, 128, 128));
    EXPECT_EQ(image.At(100, 50), RGB(0, 0, 255));
    // The block covers x from 100 to 139 and y from 50 to 79. The right and bottom edges are not
    // part of a fill, so (140, 80) is grey again.
    EXPECT_EQ(image.At(139, 79), RGB(0, 0, 255));
    EXPECT_EQ(image.At(140, 80), RGB(128, 128, 128));
}

// The offscreen of 30 x 20 grows tenfold each way. Its yellow quarter starts at (15, 10) and so
// lands at (150, 100); the samples at (140, 90) and (160, 110) lie on either side of that corner.
TEST(Offscreen, StretchesTheWholeOffscreen) {
    COffscreenTestWindow window(300, 200);
    CDrawSurface windowSurface(GetDC(window.GetHandle()));
    CDDBOffscreen offscreen({30, 20}, &windowSurface);
    {
        std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(&windowSurface));
        ASSERT_NE(surface, nullptr);
        surface->SetFillColor(CColor(0, 160, 0));
        surface->FillRectangle({0, 0, 30, 20});
        surface->SetFillColor(CColor(255, 255, 0));
        surface->FillRectangle({15, 10, 15, 10});
    }
    windowSurface.StretchOffscreen(offscreen, {0, 0, 300, 200});
    const Platform::Desktop::SImage image = window.Capture("OffscreenStretched");
    EXPECT_EQ(image.At(10, 10), RGB(0, 160, 0));
    EXPECT_EQ(image.At(140, 90), RGB(0, 160, 0));
    EXPECT_EQ(image.At(160, 110), RGB(255, 255, 0));
    EXPECT_EQ(image.At(299, 199), RGB(255, 255, 0));
    EXPECT_EQ(image.At(299, 5), RGB(0, 160, 0));
}

TEST(Offscreen, WithoutAReferenceTakesTheScreenAndReleasesIt) {
    const int screenDcs = CountGdiObjects(OBJ_DC);
    const int bitmaps = CountGdiObjects(OBJ_BITMAP);
    {
        CDDBOffscreen offscreen({64, 32}, nullptr);
        // The screen's device context is needed just to create the bitmap. The count is back to
        // its old value as soon as the constructor is done, while the offscreen still lives.
        EXPECT_EQ(CountGdiObjects(OBJ_DC), screenDcs);
        EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), bitmaps + 1);
        EXPECT_EQ(offscreen.GetSize(), C2DSize(64, 32));
        // Declared after the offscreen and so destroyed before it. That order lets go of the
        // bitmap first, and GDI does not delete a bitmap that is still selected into a device
        // context.
        std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
        ASSERT_NE(surface, nullptr);
        surface->SetFillColor(CColor(9, 8, 7));
        surface->FillRectangle({0, 0, 64, 32});
        EXPECT_EQ(GetPixel(surface->GetHandle(), 63, 31), RGB(9, 8, 7));
    }
    // The offscreen deleted its bitmap with its record.
    EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), bitmaps);
}

// Runs through sizes and references that yield no bitmap. The offscreen must still be a usable
// object that reports an empty size, gives no surface and can be passed to the drawing calls
// without effect.
TEST(Offscreen, WithoutABitmapItHasNoSizeNoSurfaceAndDrawsNothing) {
    GraphicsTest::CDibCanvas reference(8, 8);
    CDrawSurface referenceWithoutDc(nullptr);
    struct SCase {
        const char* name;
        C2DSize size;
        const IDrawSurface* reference;
    };
    CDrawSurface referenceSurface(reference.GetDc());
    // The fourth size would need 40 billion bytes at 32 bits a pixel. The last case has a valid
    // size and fails through its reference alone, so a given reference without a device context is
    // not replaced by the screen.
    const SCase cases[] = {
        {"zero width", {0, 200}, nullptr},
        {"zero height", {300, 0}, &referenceSurface},
        {"negative width", {-5, 10}, nullptr},
        {"beyond what a bitmap can hold", {100000, 100000}, nullptr},
        {"reference without a device context", {10, 10}, &referenceWithoutDc},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const int objects = CountGdiObjects();
        CDDBOffscreen offscreen(test.size, test.reference);
        EXPECT_EQ(CountGdiObjects(), objects);
        EXPECT_EQ(offscreen.GetHandle(), nullptr);
        EXPECT_EQ(offscreen.GetSize(), C2DSize(0, 0));
        EXPECT_EQ(offscreen.CreateDrawSurface(nullptr), nullptr);
        EXPECT_EQ(offscreen.CreateDrawSurface(&referenceSurface), nullptr);
        GraphicsTest::CDibCanvas target(8, 8);
        target.Fill(RGB(1, 2, 3));
        // This canvas gives its device context up to the surface. referenceSurface merely borrows
        // one from its canvas, which is why it is detached at the end of the test.
        CDrawSurface targetSurface(target.ReleaseDc());
        targetSurface.DrawOffscreen(offscreen, {0, 0});
        targetSurface.StretchOffscreen(offscreen, {0, 0, 8, 8});
        EXPECT_TRUE(target.Inked(RGB(1, 2, 3)).empty());
    }
    referenceSurface.DetachHandle(); // the canvas deletes its DC itself
}

// The surface owns its device context but not the bitmap, so the picture outlasts it and a later
// surface goes on with the same pixels.
TEST(Offscreen, DeletingASurfaceLeavesTheBitmapForTheNextOne) {
    CDDBOffscreen offscreen({16, 16}, nullptr);
    HBITMAP bitmap = offscreen.GetHandle();
    // Counted with the bitmap already created, so an equal count afterwards means that the surface
    // took its own objects with it and left the bitmap alone.
    const int objects = CountGdiObjects();
    {
        std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
        ASSERT_NE(surface, nullptr);
        surface->SetFillColor(CColor(200, 0, 0));
        surface->FillRectangle({0, 0, 16, 16});
        // The bitmap is selected into this surface's device context until it goes.
        EXPECT_EQ(offscreen.CreateDrawSurface(nullptr), nullptr);
    }
    EXPECT_EQ(CountGdiObjects(), objects);
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    std::unique_ptr<IDrawSurface> next(offscreen.CreateDrawSurface(nullptr));
    ASSERT_NE(next, nullptr);
    // The red was painted through the first surface; reading it here shows that selecting the
    // bitmap again does not clear it.
    EXPECT_EQ(GetPixel(next->GetHandle(), 15, 15), RGB(200, 0, 0));
}

TEST(Offscreen, NoSurfaceWithoutAMemoryDeviceContext) {
    CDDBOffscreen offscreen({16, 16}, nullptr);
    const int objects = CountGdiObjects();
    // Makes the next creation of a memory device context fail, and just that one. The first
    // request must give null and leave no objects behind, and the second shows that the offscreen
    // is still usable.
    Platform::Testing::FailNextCompatibleDCs(1);
    EXPECT_EQ(offscreen.CreateDrawSurface(nullptr), nullptr);
    EXPECT_EQ(CountGdiObjects(), objects);
    std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
    EXPECT_NE(surface, nullptr);
}

// Attach takes ownership of the bitmap: the one held before is deleted, and the size follows the
// new one. Attaching null empties the offscreen and deletes its bitmap as well.
TEST(Offscreen, AttachingAnotherBitmapReleasesTheOldRecord) {
    COffscreen offscreen;
    EXPECT_EQ(offscreen.GetHandle(), nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(screen, 5, 4);
    HBITMAP second = CreateCompatibleBitmap(screen, 7, 3);
    // The screen's device context serves just to create the two bitmaps, which do not depend on it
    // afterwards.
    ReleaseDC(nullptr, screen);
    offscreen.Attach(first);
    EXPECT_EQ(offscreen.GetSize(), C2DSize(5, 4));
    offscreen.Attach(second);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(offscreen.GetHandle(), second);
    EXPECT_EQ(offscreen.GetSize(), C2DSize(7, 3));
    offscreen.Attach(nullptr);
    EXPECT_EQ(GetObjectType(second), 0u);
    EXPECT_EQ(offscreen.GetSize(), C2DSize(0, 0));
}
