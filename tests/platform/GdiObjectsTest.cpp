// Tests of GDI objects and device contexts: handles and stock objects, system colours, DC state with
// SaveDC and RestoreDC, clipping, regions, and the bitmaps CreateDIBSection and
// CreateCompatibleBitmap give.
#include "GdiTestSupport.h"

#include <string>

using namespace PlatformTest;

namespace {

// Reads a region's rectangles in two calls: with no buffer GetRegionData gives the byte count,
// with one it fills a header followed by the rectangles. The region must be a live handle, since
// the header is read in any case. An empty region gives an empty list.
std::vector<RECT> RectsOf(HRGN region, RECT* bound = nullptr) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    // A copy that worked returns the byte count again, and one that failed returns 0.
    EXPECT_EQ(GetRegionData(region, size, data), size);
    EXPECT_EQ(data->rdh.dwSize, 32u);
    EXPECT_EQ(data->rdh.iType, RDH_RECTANGLES);
    if (bound != nullptr)
        *bound = data->rdh.rcBound;
    std::vector<RECT> rects(data->rdh.nCount);
    std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
    return rects;
}

// Joins the rectangles without a separator and in the order given, so a comparison checks their
// order as well as their values. No rectangles give an empty string.
std::string Text(const std::vector<RECT>& rects) {
    std::string text;
    for (const RECT& rect : rects)
        text += "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
                "," + std::to_string(rect.bottom) + ")";
    return text;
}

std::string Text(const RECT& rect) { return Text(std::vector<RECT>{rect}); }

// Each wrong call comes while the object is alive and is followed by a right one that succeeds,
// which shows that the wrong call left the object intact.
TEST(GdiObjects, HandlesOfTheWrongKindOrStaleOnesFailWithoutHarm) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
    // CloseHandle is for kernel handles, so the pen must survive this and still be deletable
    // below.
    EXPECT_FALSE(CloseHandle(pen));
    // The pen stands in the destination place here, and in the place of the DC in the next call.
    EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(pen), region, region, RGN_OR), ERROR);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(pen), region), nullptr);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(region));
    // From here the handle is stale. No GDI object is created between the two deletes, so its
    // value can't have been given to a new one.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    // For a live pen a null buffer asks for the size needed, so the 0 comes from the stale handle.
    EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
    // The other direction: a kernel handle means nothing to the GDI calls, and their refusal
    // leaves it open for CloseHandle.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(GetObjectType(event), 0u);
    EXPECT_FALSE(DeleteObject(event));
    EXPECT_TRUE(CloseHandle(event));
}

// Stock objects and system colour brushes belong to the system: deleting one reports success but
// leaves it usable, so each delete is followed by a look at the object's type.
TEST(GdiObjects, StockObjectsAndSystemColoursAreFixed) {
    LOGPEN pen{};
    ASSERT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 0));
    ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnStyle, PS_NULL);
    LOGBRUSH brush{};
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof brush, &brush), static_cast<int>(sizeof brush));
    EXPECT_EQ(brush.lbStyle, BS_NULL);
    // TRUE here doesn't mean that the brush is gone; the next line still finds it.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));

    const std::pair<int, COLORREF> colours[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(240, 240, 240)},  {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 120, 215)},  {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_GRAYTEXT, RGB(109, 109, 109)}, {COLOR_INFOTEXT, RGB(0, 0, 0)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
    };
    // One pixel is enough, because each fill overwrites the colour of the one before, and 32 bits
    // hold each colour exactly.
    CCanvas canvas(1, 1, 32);
    for (const auto& [index, colour] : colours) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetSysColor(index), colour);
        HBRUSH stock = GetSysColorBrush(index);
        ASSERT_EQ(GetObject(stock, sizeof brush, &brush), static_cast<int>(sizeof brush));
        EXPECT_EQ(brush.lbColor, colour);
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_BRUSH));
        // A colour index + 1 given as a brush means that colour.
        const RECT rect{0, 0, 1, 1};
        // The 1 is added so that colour index 0 doesn't turn into a null handle. COLOR_WINDOW is
        // 5, for example, so its brush value is 6.
        ASSERT_TRUE(FillRect(canvas.Dc(), &rect, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1))));
        EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), colour);
    }
}

// Pins down what a memory DC holds before anything is selected or set, and which call ends which
// kind of DC.
TEST(GdiObjects, ANewMemoryDcHoldsTheDefaultState) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(WindowFromDC(dc), nullptr);
    // The screen DC was asked for without a window, so it names none either.
    EXPECT_EQ(WindowFromDC(screen), nullptr);
    BITMAP bitmap{};
    ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bitmap, &bitmap), static_cast<int>(sizeof bitmap));
    EXPECT_EQ(bitmap.bmWidth, 1);
    EXPECT_EQ(bitmap.bmHeight, 1);
    // Until a bitmap is selected, a memory DC has one monochrome pixel to draw on, which is also
    // why the clip box below is (0,0,1,1).
    EXPECT_EQ(bitmap.bmBitsPixel, 1);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "(0,0,1,1)");
    // The two mismatched calls come first and must leave both DCs alive, or the matching calls
    // after them would fail.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "a memory DC is deleted, not released";
    EXPECT_FALSE(DeleteDC(screen)) << "the screen DC is released, not deleted";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

// Each level saved, then restored by number or from the top, brings back all of the state.
TEST(GdiObjects, CompatibleDcsFailOnRequest) {
    // The count is taken first, so that the check below is about this test's DCs and not about
    // ones that already existed.
    const int memoryDcs = Platform::Desktop::CountGdiObjects(OBJ_MEMDC);
    // The number is how many of the coming calls fail: two calls give null and the third works
    // again.
    Platform::Testing::FailNextCompatibleDCs(2);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    // A call made to fail must not leave a half-made DC behind.
    EXPECT_EQ(Platform::Desktop::CountGdiObjects(OBJ_MEMDC), memoryDcs);
    HDC third = CreateCompatibleDC(nullptr);
    EXPECT_NE(third, nullptr);
    DeleteDC(third);
    Platform::Testing::FailNextCompatibleDCs(5);
    // A new number replaces the one still pending instead of adding to it, so 0 cancels the five
    // failures.
    Platform::Testing::FailNextCompatibleDCs(0);
    HDC afterCancel = CreateCompatibleDC(nullptr);
    EXPECT_NE(afterCancel, nullptr);
    DeleteDC(afterCancel);
}

// Builds three saved levels that differ in pen, text colour, origin and clip, then restores the
// top one by relative number and the first by absolute number, checking all of the state each
// time.
TEST(GdiObjects, SaveDcAndRestoreDcBringBackEachLevel) {
    // Taken before the inner block, whose end destroys the canvases, so the count at the very end
    // shows that nothing leaked.
    const int start = Platform::Desktop::CountGdiObjects();
    {
        CCanvas canvas(10, 10, 32);
        HDC dc = canvas.Dc();
        HPEN pens[3] = {CreatePen(PS_SOLID, 1, RGB(1, 0, 0)), CreatePen(PS_DASH, 1, RGB(2, 0, 0)),
                        CreatePen(PS_DOT, 1, RGB(3, 0, 0))};
        CCanvas other(2, 2, 32);
        // What the DC should show once a level is restored. The clip is in logical coordinates, so
        // it fits only together with the origin of the same level.
        struct SLevel {
            HGDIOBJ pen;
            COLORREF text;
            POINT origin;
            RECT clip;
        };
        std::vector<SLevel> levels;
        for (int level = 0; level < 3; ++level) {
            SelectObject(dc, pens[level]);
            SetTextColor(dc, RGB(0, level, 0));
            SetViewportOrgEx(dc, level, -level, nullptr);
            // The rectangle is logical, so the origin shifts it. At level 1 the origin (1,-1)
            // turns (-1,1,10,10) into device (0,0,11,9). Cut by the earlier clip that leaves
            // (0,0,10,9), which GetClipBox reports as (-1,1,9,10).
            IntersectClipRect(dc, -level, level, 10, 10);
            RECT clip{};
            GetClipBox(dc, &clip);
            levels.push_back({pens[level], RGB(0, level, 0), POINT{level, -level}, clip});
            // SaveDC numbers the levels from 1, while the vector counts from 0: level n is
            // levels[n - 1].
            EXPECT_EQ(SaveDC(dc), level + 1);
        }
        // These two changes belong to no saved level. They make the current state differ from the
        // top one, so that a restore has something to undo.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SetBkMode(dc, TRANSPARENT);
        // The mode is OPAQUE at each level, because TRANSPARENT was set only after the last
        // SaveDC.
        auto expectLevel = [dc](const SLevel& level) {
            EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), level.pen);
            EXPECT_EQ(GetTextColor(dc), level.text);
            POINT origin{};
            GetViewportOrgEx(dc, &origin);
            EXPECT_EQ(origin.x, level.origin.x);
            EXPECT_EQ(origin.y, level.origin.y);
            RECT clip{};
            GetClipBox(dc, &clip);
            EXPECT_EQ(Text(clip), Text(level.clip));
            EXPECT_EQ(GetBkMode(dc), OPAQUE);
        };
        // With three levels saved, 1 to 3 and -1 to -3 are valid. Zero and the first number past
        // either end are refused.
        EXPECT_FALSE(RestoreDC(dc, 0));
        EXPECT_FALSE(RestoreDC(dc, 4));
        EXPECT_FALSE(RestoreDC(dc, -4));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN)) << "a failed restore changes nothing";
        // The black pen is current now, so only the third saved level keeps this pen from being
        // deleted.
        EXPECT_FALSE(DeleteObject(pens[2])) << "still held by a saved level";
        // -1 is the level saved last, number 3, and restoring it takes it off the stack.
        ASSERT_TRUE(RestoreDC(dc, -1));
        expectLevel(levels[2]);
        // A positive number names a level from the bottom. Going to 1 passes over level 2 and
        // drops it as well, so the stack is empty afterwards.
        ASSERT_TRUE(RestoreDC(dc, 1));
        expectLevel(levels[0]);
        EXPECT_FALSE(RestoreDC(dc, -1)) << "the levels above were dropped";
        EXPECT_FALSE(DeleteObject(pens[0])) << "a selected pen is kept";
        // Their levels are gone and neither pen is current, so nothing holds them any more.
        EXPECT_TRUE(DeleteObject(pens[1]));
        EXPECT_TRUE(DeleteObject(pens[2]));
        // The pen has to leave the DC before it can be deleted.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        EXPECT_TRUE(DeleteObject(pens[0]));
    }
    // Compared after the canvases are gone, since each holds a DC and a bitmap of its own.
    EXPECT_EQ(Platform::Desktop::CountGdiObjects(), start);
}

// A bitmap counts as taken while a DC has it selected or a saved level remembers it. Selecting it
// elsewhere then gives null, and deleting it fails.
TEST(GdiObjects, ABitmapIsSelectedIntoOneDcAtATime) {
    CCanvas canvas(2, 2, 32);
    HDC second = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(second, canvas.Bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(canvas.Bitmap()));
    // Saved in a level, the bitmap stays taken until that level is gone.
    const int level = SaveDC(canvas.Dc());
    // The default bitmap is an exception to the rule: it is current in the second DC and can still
    // be selected here. That frees the canvas's bitmap in the current state, but not in the saved
    // level.
    HGDIOBJ own = SelectObject(canvas.Dc(), GetCurrentObject(second, OBJ_BITMAP));
    EXPECT_EQ(own, canvas.Bitmap());
    EXPECT_EQ(SelectObject(second, canvas.Bitmap()), nullptr);
    ASSERT_TRUE(RestoreDC(canvas.Dc(), level));
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BITMAP), canvas.Bitmap());
    HDC screen = GetDC(nullptr);
    // The screen DC takes no bitmap, since bitmaps can be selected only into memory DCs.
    EXPECT_EQ(SelectObject(screen, canvas.Bitmap()), nullptr);
    ReleaseDC(nullptr, screen);
    DeleteDC(second);
}

// Clip regions are stored in device coordinates, while GetClipBox and IntersectClipRect work in
// logical ones. Moving the viewport origin therefore changes the reported box but not the region.
TEST(GdiObjects, ClippingIsKeptInDeviceCoordinates) {
    CCanvas canvas(10, 7, 32);
    HDC dc = canvas.Dc();
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "(0,0,10,7)");
    // The origin is subtracted on the way back to logical coordinates: (0,0,10,7) less (2,3) is
    // (-2,-3,8,4).
    SetViewportOrgEx(dc, 2, 3, nullptr);
    GetClipBox(dc, &box);
    EXPECT_EQ(Text(box), "(-2,-3,8,4)");
    SetViewportOrgEx(dc, 0, 0, nullptr);

    // A region of known content, so that a call which must not write to it can be told from one
    // that does.
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    // GetClipRgn answers 0 when the DC has no clip region, 1 when it copied one and -1 on an
    // error.
    EXPECT_EQ(GetClipRgn(dc, region), 0);
    EXPECT_EQ(Text(RectsOf(region)), "(0,0,1,1)") << "left unchanged";

    HRGN clip = CreateRectRgn(2, 2, 4, 5);
    // With no clip region set, the AND starts from the whole surface, so the result is the region
    // itself.
    EXPECT_EQ(ExtSelectClipRgn(dc, clip, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, region), 1);
    EXPECT_TRUE(EqualRgn(region, clip));
    // A null region takes the clip away altogether, which is not the same as an empty clip.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, region), 0);

    SetViewportOrgEx(dc, 5, 5, nullptr);
    // With the origin at (5,5) the logical (0,0,3,1) is stored as (5,5,8,6).
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 3, 1), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, region), 1);
    EXPECT_EQ(Text(RectsOf(region)), "(5,5,8,6)");
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "(0,0,3,1)");
    // Right edges are exclusive: x = 3 is device 8, still on the bitmap but just outside the clip,
    // while x = 2 is the last pixel inside.
    EXPECT_EQ(SetPixel(dc, 3, 0, RGB(255, 255, 255)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0));

    // A clip region beyond the bitmap never widens the box.
    HRGN wide = CreateRectRgn(-50, -50, 50, 50);
    // For a region SelectObject returns the region's type instead of the previous object, hence
    // the cast. The region is taken as device coordinates, so the origin still set to (5,5)
    // doesn't shift it.
    EXPECT_EQ(SelectObject(dc, wide), reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(SIMPLEREGION)));
    EXPECT_TRUE(DeleteObject(wide)) << "the DC keeps a copy";
    SetViewportOrgEx(dc, 0, 0, nullptr);
    GetClipBox(dc, &box);
    EXPECT_EQ(Text(box), "(0,0,10,7)");
    EXPECT_EQ(GetClipRgn(dc, region), 1);
    EXPECT_EQ(Text(RectsOf(region)), "(-50,-50,50,50)");
    // Cutting the small rectangle out of the middle leaves a frame, which one rectangle can't
    // describe.
    EXPECT_EQ(ExtSelectClipRgn(dc, clip, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(GetClipRgn(nullptr, region), -1);
    DeleteObject(region);
    DeleteObject(clip);
}

// One clip to set, with the type and the box that GetClipBox should then give.
struct SClipBoxCase {
    const char* name;
    RECT clip[2]; // a second rectangle of zero size is none
    int type;
    const char* box;
};

// The clip box is the box of the bitmap's bounds and the clip region, whether the region is one
// rectangle (worked out without building the region) or several; a clip that misses the bitmap is
// empty, with the box (0,0,0,0).
TEST(GdiObjects, ClipBoxOfOneRectangleOrMany) {
    // The bitmap covers (0,0,10,7). Over the edge, (-3,5,4,20) is cut to (0,5,4,7). A clip that
    // starts at x = 10 shares no pixel with it, because the right edge is exclusive.
    const SClipBoxCase cases[] = {
        {"inside", {{2, 1, 5, 4}, {}}, SIMPLEREGION, "(2,1,5,4)"},
        {"over the edge", {{-3, 5, 4, 20}, {}}, SIMPLEREGION, "(0,5,4,7)"},
        {"beside the bitmap", {{12, 0, 20, 5}, {}}, NULLREGION, "(0,0,0,0)"},
        {"touching its edge", {{10, 0, 20, 5}, {}}, NULLREGION, "(0,0,0,0)"},
        {"two rectangles", {{1, 1, 3, 2}, {6, 4, 8, 6}}, COMPLEXREGION, "(1,1,8,6)"},
        {"two, one outside", {{1, 1, 3, 2}, {11, 4, 18, 6}}, SIMPLEREGION, "(1,1,3,2)"},
    };
    for (const SClipBoxCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new canvas for each case, so no clip carries over from the one before.
        CCanvas canvas(10, 7, 32);
        HRGN region = CreateRectRgnIndirect(&test.clip[0]);
        HRGN second = CreateRectRgnIndirect(&test.clip[1]);
        // A second rectangle without area adds nothing to the union, so both kinds of case can
        // share this path.
        CombineRgn(region, region, second, RGN_OR);
        SelectClipRgn(canvas.Dc(), region);
        // Starts with values no case expects, so a box left unwritten shows up even where
        // (0,0,0,0) is the answer.
        RECT box{-1, -1, -1, -1};
        EXPECT_EQ(GetClipBox(canvas.Dc(), &box), test.type);
        EXPECT_EQ(Text(box), test.box);
        DeleteObject(second);
        DeleteObject(region);
    }
}

// A combine mode with the returned type and the rectangles in the order GetRegionData lists them.
struct SCombineCase {
    int mode;
    int type;
    const char* rects;
};

// Regions are kept as bands from top to bottom. For the union, rows 0 to 2 hold only the first
// square, rows 2 to 4 span both from 0 to 6, and rows 4 to 6 hold only the second, which gives
// three rectangles.
TEST(GdiRegions, CombineGivesBandedRectanglesAndTheType) {
    // Two overlapping squares: (0,0)-(4,4) and (2,2)-(6,6).
    const SCombineCase cases[] = {
        {RGN_AND, SIMPLEREGION, "(2,2,4,4)"},
        {RGN_OR, COMPLEXREGION, "(0,0,4,2)(0,2,6,4)(2,4,6,6)"},
        {RGN_XOR, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)(4,2,6,4)(2,4,6,6)"},
        {RGN_DIFF, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)"},
        {RGN_COPY, SIMPLEREGION, "(0,0,4,4)"},
    };
    // The corners are given in reverse and are put in order, as the RGN_COPY case shows with
    // (0,0,4,4).
    HRGN first = CreateRectRgn(4, 4, 0, 0);
    HRGN second = CreateRectRgn(2, 2, 6, 6);
    // The destination must already exist; CombineRgn replaces what it holds.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (const SCombineCase& combineCase : cases) {
        SCOPED_TRACE(combineCase.mode);
        EXPECT_EQ(CombineRgn(result, first, second, combineCase.mode), combineCase.type);
        EXPECT_EQ(Text(RectsOf(result)), combineCase.rects);
    }
    HRGN apart = CreateRectRgn(10, 0, 12, 1);
    EXPECT_EQ(CombineRgn(result, first, apart, RGN_AND), NULLREGION);
    // Filled with ones to show that an empty region really writes zeros.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(result, &box), NULLREGION);
    EXPECT_EQ(Text(box), "(0,0,0,0)");
    // 9 is none of the combine modes, which run from 1 to 5.
    EXPECT_EQ(CombineRgn(result, first, second, 9), ERROR);
    for (HRGN region : {first, second, result, apart})
        DeleteObject(region);
}

// The foot overlaps the lower end of the bar. The bands cut the bar at y = 4, where the width
// changes, so the overlap is counted once.
TEST(GdiRegions, AnLShapedUnionIsBandedAndWithoutOverlap) {
    HRGN shape = CreateRectRgn(0, 0, 2, 6);
    HRGN foot = CreateRectRgn(0, 4, 5, 6);
    // The destination may be one of the sources.
    ASSERT_EQ(CombineRgn(shape, shape, foot, RGN_OR), COMPLEXREGION);
    RECT bound{};
    EXPECT_EQ(Text(RectsOf(shape, &bound)), "(0,0,2,4)(0,4,5,6)");
    EXPECT_EQ(Text(bound), "(0,0,5,6)");
    // The point (4,5) lies in the foot, while (4,3) is above it and to the right of the bar.
    EXPECT_TRUE(PtInRegion(shape, 4, 5));
    EXPECT_FALSE(PtInRegion(shape, 4, 3));
    // Adjacent rectangles merge: the same area built another way is equal.
    HRGN other = CreateRectRgn(0, 0, 2, 4);
    HRGN foot2 = CreateRectRgn(0, 4, 5, 6);
    // Here the bar ends where the foot begins, so the parts touch instead of overlapping.
    CombineRgn(other, other, foot2, RGN_OR);
    EXPECT_TRUE(EqualRgn(shape, other));
    // Returns the type of the moved region. Each rectangle shifts by (3,-1), so (0,0,2,4) becomes
    // (3,-1,5,3).
    EXPECT_EQ(OffsetRgn(other, 3, -1), COMPLEXREGION);
    EXPECT_EQ(Text(RectsOf(other)), "(3,-1,5,3)(3,3,8,5)");
    EXPECT_FALSE(EqualRgn(shape, other));
    // Two rectangles need 32 + 2 * 16 = 64 bytes, so 40 hold the header but not the data.
    std::vector<char> small(40);
    EXPECT_EQ(GetRegionData(shape, 40, reinterpret_cast<RGNDATA*>(small.data())), 0u) << "too small a buffer";
    for (HRGN region : {shape, foot, other, foot2})
        DeleteObject(region);
}

struct SDibCase {
    int bitsPerPixel;
    bool topDown;
};

// Runs through the bit depths in both row orders and checks that the sizes, the bits pointer and
// the order of the rows agree with each other.
TEST(GdiBitmaps, DibSectionsReportTheirSizesAndBits) {
    const SDibCase cases[] = {{1, false}, {4, true}, {8, false}, {16, true}, {24, false}, {32, true}, {32, false}};
    for (const SDibCase& dibCase : cases) {
        SCOPED_TRACE(dibCase.bitsPerPixel);
        // Depths up to 8 bits store indexes and need a colour table. With black at 0 and white at
        // 1, a white pixel is stored as something other than zero.
        std::vector<RGBQUAD> colours;
        if (dibCase.bitsPerPixel <= 8)
            colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        const SBitmapInfo info = MakeInfo(5, dibCase.topDown ? -3 : 3, dibCase.bitsPerPixel, colours);
        void* bits = nullptr;
        HBITMAP bitmap =
            CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        DIBSECTION section{};
        // The size of the buffer decides the answer: room for a DIBSECTION gives the full
        // description, room for a BITMAP only its first part.
        ASSERT_EQ(GetObject(bitmap, sizeof section, &section), static_cast<int>(sizeof(DIBSECTION)));
        EXPECT_EQ(section.dsBm.bmWidth, 5);
        EXPECT_EQ(section.dsBm.bmHeight, 3);
        // Rows are padded to whole 32-bit units. Five pixels of 24 bits are 120 bits, so (120 +
        // 31) / 32 = 4 units, or 16 bytes.
        EXPECT_EQ(section.dsBm.bmWidthBytes, (5 * dibCase.bitsPerPixel + 31) / 32 * 4);
        EXPECT_EQ(section.dsBm.bmPlanes, 1);
        EXPECT_EQ(section.dsBm.bmBitsPixel, dibCase.bitsPerPixel);
        EXPECT_EQ(section.dsBm.bmBits, bits);
        // The sign of the height survives only in the info header; bmHeight above is positive in
        // both row orders.
        EXPECT_EQ(section.dsBmih.biHeight, dibCase.topDown ? -3 : 3);
        const auto* bytes = static_cast<const BYTE*>(bits);
        // A new section starts out as zeros over all three padded rows.
        EXPECT_TRUE(std::all_of(bytes, bytes + section.dsBm.bmWidthBytes * 3, [](BYTE b) { return b == 0; }));
        BITMAP plain{};
        EXPECT_EQ(GetObject(bitmap, sizeof plain, &plain), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(plain.bmBits, bits);
        // Row 0 is the top one: bits of a bottom-up section start with the bottom row.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SetPixel(dc, 0, 0, RGB(255, 255, 255));
        // In a bottom-up section the top of three rows is stored last, two strides into the
        // memory.
        const BYTE* top = bytes + (dibCase.topDown ? 0 : section.dsBm.bmWidthBytes * 2);
        EXPECT_NE(top[0], 0);
        // The bitmap must leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

// With BI_BITFIELDS the place of the colour table holds three masks, for red, green and blue, that
// say which bits of a pixel belong to which colour.
TEST(GdiBitmaps, SixteenBitSectionsKeepTheirMasks) {
    SBitmapInfo info = MakeInfo(2, -1, 16);
    info.header.biCompression = BI_BITFIELDS;
    // Five bits of red, six of green and five of blue, which fill all 16 bits.
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.colours, masks, sizeof masks);
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    GetObject(bitmap, sizeof section, &section);
    EXPECT_EQ(section.dsBitfields[0], 0xF800u);
    EXPECT_EQ(section.dsBitfields[1], 0x07E0u);
    EXPECT_EQ(section.dsBitfields[2], 0x001Fu);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 255, 0));
    const auto* words = static_cast<const std::uint16_t*>(bits);
    // Full red sets just the bits of the red mask, and full green those of the green one.
    EXPECT_EQ(words[0], 0xF800);
    EXPECT_EQ(words[1], 0x07E0);
    // Six bits of green at their maximum are widened back to the full 255.
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// The new bitmap takes its kind and depth from what the DC has selected at that moment, so the
// kind of DC passed in matters.
TEST(GdiBitmaps, CompatibleBitmapsFollowTheDc) {
    HDC screen = GetDC(nullptr);
    HBITMAP device = CreateCompatibleBitmap(screen, 3, 2);
    BITMAP bitmap{};
    ASSERT_EQ(GetObject(device, sizeof bitmap, &bitmap), static_cast<int>(sizeof bitmap));
    // A device bitmap has no memory the caller can reach, so even the larger buffer below gets
    // only a BITMAP.
    EXPECT_EQ(bitmap.bmBits, nullptr);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    EXPECT_EQ(bitmap.bmWidth, 3);
    DIBSECTION section{};
    EXPECT_EQ(GetObject(device, sizeof section, &section), static_cast<int>(sizeof(BITMAP)));

    HDC memory = CreateCompatibleDC(screen);
    // Nothing was selected into this DC, so the bitmap follows its initial one and not the screen
    // it was made for.
    HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
    GetObject(mono, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmBitsPixel, 1) << "like the initial 1 x 1 monochrome bitmap";
    // A width of zero is no failure here: the result is a bitmap of one monochrome pixel, and the
    // height of 5 is ignored.
    HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5);
    GetObject(empty, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 1);
    EXPECT_EQ(bitmap.bmHeight, 1);
    EXPECT_EQ(bitmap.bmBitsPixel, 1);
    {
        CCanvas canvas(2, 2, 24);
        // A DC that holds a DIB section gives another DIB section of the same depth, with bits
        // that can be reached.
        HBITMAP like = CreateCompatibleBitmap(canvas.Dc(), 5, 5);
        GetObject(like, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmBitsPixel, 24);
        EXPECT_NE(bitmap.bmBits, nullptr);
        DeleteObject(like);
    }
    // 2^14 * (2^14 + 1) is 2^28 + 16384 pixels, just past the limit.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 1 << 14, (1 << 14) + 1), nullptr) << "more than 2^28 pixels";
    for (HBITMAP object : {device, mono, empty})
        DeleteObject(object);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Covers zero, negative and huge sizes, among them products too large for 32 bits and a height
// whose sign can't be turned round in a LONG.
TEST(GdiBitmaps, AbsurdSizesGiveNoBitmap) {
    const std::pair<LONG, LONG> sizes[] = {{0, 5},
                                           {-3, 5},
                                           {5, 0},
                                           {1 << 14, (1 << 14) + 1},
                                           {(1 << 28) + 1, 1},
                                           {0x7FFFFFFF, 0x7FFFFFFF},
                                           {1, static_cast<LONG>(0x80000000)}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const SBitmapInfo info = MakeInfo(width, height, 32);
        // Starts as a non-null value to show that a failed call resets the pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(
            CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
            nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    CCanvas canvas(2, 2, 32);
    // A width at the very top of the int range is refused.
    EXPECT_FALSE(StretchBlt(canvas.Dc(), 0, 0, 0x7FFFFFFF, 2, canvas.Dc(), 0, 0, 1, 1, SRCCOPY));
    SetStretchBltMode(canvas.Dc(), HALFTONE);
    // Wide, but accepted: the target runs from -1000000 to 15777216, so the canvas's two columns
    // lie well inside it.
    EXPECT_TRUE(StretchBlt(canvas.Dc(), -1000000, 0, 1 << 24, 2, canvas.Dc(), 0, 0, 2, 1, SRCCOPY));
}

} // namespace
