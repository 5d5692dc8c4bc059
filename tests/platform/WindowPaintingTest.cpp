// Window surfaces, window DCs, update regions, WM_PAINT and captures, read back through captures.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "Support/TemporaryFolder.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

using namespace PlatformTest;
using Platform::Desktop::CaptureWindow;
using Platform::Desktop::ECapture;
using Platform::Desktop::SImage;

namespace {

// The tests here make small windows, change them by drawing, invalidating, moving, scrolling or
// printing, and then check the update region, the messages or single captured pixels. A test
// usually calls DispatchAll first, so that the paint owed for creating the window is over before
// the step under test. What that step invalidates is read before messages are dispatched again,
// because painting empties the update region. Tests that must act inside WM_PAINT or
// WM_PRINTCLIENT set the shared hook, whose lambdas write to locals of the test and so must not
// outlive them. Coordinates are chosen at the edges of areas, where right and bottom are
// exclusive.
constexpr COLORREF Black = RGB(0, 0, 0);
// The marker colour: no class brush here uses it, so a red pixel was drawn by the test itself and
// a missing one was erased or never drawn.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Highlight = RGB(0, 120, 215);     // COLOR_HIGHLIGHT
constexpr COLORREF WindowWhite = RGB(255, 255, 255); // COLOR_WINDOW
constexpr COLORREF Frame = RGB(100, 100, 100);       // COLOR_WINDOWFRAME

// A class of the recording procedure whose background brush is a system colour.
const char* BrushedClass(int colourIndex) {
    // Static, because the callers get a pointer into these strings and the names must last as long
    // as the registered classes. The index must be from 0 to 31.
    static std::string names[32];
    std::string& name = names[colourIndex];
    // A name that is already filled means the class is registered, so repeated calls with one
    // colour register it once.
    if (name.empty()) {
        name = "OrvikPaintTest" + std::to_string(colourIndex);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.lpszClassName = name.c_str();
        // A class brush may be a system colour index plus one instead of a handle. The one keeps
        // colour 0 apart from a null brush, which means no erasing.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colourIndex + 1));
        RegisterClassA(&windowClass);
    }
    return name.c_str();
}

// Takes edges and hands on a size: {10, 10, 40, 30} becomes position (10, 10), 30 wide and 20
// high. With WS_CHILD the position counts from the parent's client area.
HWND Make(const char* className, DWORD style, RECT rect, HWND parent = nullptr) {
    return CreateWindowExA(0, className, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           parent, nullptr, nullptr, nullptr);
}

// A failed capture is recorded as a test failure with its error text, and the caller then gets an
// empty image instead of stopping.
SImage Capture(HWND window, ECapture part = ECapture::Client) {
    std::string error;
    std::optional<SImage> image = CaptureWindow(window, part, &error);
    EXPECT_TRUE(image.has_value()) << error;
    return image.value_or(SImage{});
}

void FillClient(HWND window, COLORREF colour) {
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(colour);
    // Larger than the client areas whose pixels are checked, so the DC's own clipping decides what
    // turns red. That clipping is what the callers test.
    RECT whole{-1000, -1000, 1000, 1000};
    FillRect(dc, &whole, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

// Reads the bounding box without erasing or validating, so a look does not change what is still to
// be painted. With nothing to paint the box is all zeros.
RECT UpdateBox(HWND window) {
    RECT box{};
    GetUpdateRect(window, &box, FALSE);
    return box;
}

class CWindowPaintingTest : public CMessageTest {};

// The child starts at (10, 10) in the parent, so its pixel (2, 3) must appear at (12, 13) in the
// parent's capture and at (2, 3) in its own.
TEST_F(CWindowPaintingTest, WindowDcDrawsOnTheClientAreaAndIsNamedByWindowFromDc) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
    HWND child = Child(top, WS_CHILD | WS_VISIBLE, {10, 10, 20, 20});
    DispatchAll();
    HDC dc = GetDC(child);
    EXPECT_EQ(WindowFromDC(dc), child);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The child spans 10 to 20, so its DC is clipped to a width of 10.
    EXPECT_EQ(box.right, 10);
    HBRUSH brush = CreateSolidBrush(Red);
    // One pixel only, since right and bottom are exclusive. This lets the neighbour at (11, 13)
    // prove that nothing else was drawn.
    RECT dot{2, 3, 3, 4};
    FillRect(dc, &dot, brush);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(child, dc), 1);
    const SImage image = Capture(top);
    EXPECT_EQ(image.At(12, 13), Red);
    EXPECT_EQ(image.At(11, 13), Black);
    EXPECT_EQ(Capture(child).At(2, 3), Red);
}

// A parent's DC leaves its visible children's area alone only with WS_CLIPCHILDREN: hiding the
// child (without repainting) shows what the parent drew there.
TEST_F(CWindowPaintingTest, ParentDcSparesChildrenOnlyWithClipChildren) {
    for (const bool clipChildren : {false, true}) {
        SCOPED_TRACE(clipChildren ? "WS_CLIPCHILDREN" : "plain");
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0U), {0, 0, 40, 30});
        HWND child = Child(top, WS_CHILD | WS_VISIBLE, {10, 10, 20, 20});
        DispatchAll();
        FillClient(top, Red);
        // No messages are dispatched between this and the capture, so the parent has no chance to
        // paint over the area the child has left.
        ShowWindow(child, SW_HIDE);
        const SImage image = Capture(top);
        EXPECT_EQ(image.At(5, 5), Red);
        // (15, 15) lies under the child. It is red if the parent's fill went through, and still
        // the untouched black of the surface if the child was clipped out.
        EXPECT_EQ(image.At(15, 15), clipChildren ? Black : Red);
        // Each round removes its window and drains the messages, so that nothing left over reaches
        // the next case.
        DestroyWindow(top);
        DispatchAll();
    }
}

// A hidden window has no visible region, so the fill is clipped away entirely and is not kept for
// later. After showing, the surface is still black because no paint has been dispatched and the
// fill left nothing.
TEST_F(CWindowPaintingTest, HiddenWindowDcDrawsNothing) {
    HWND top = TopLevel(WS_POPUP, {0, 0, 20, 20});
    FillClient(top, Red);
    ShowWindow(top, SW_SHOWNA);
    EXPECT_EQ(Capture(top).At(5, 5), Black);
}

TEST_F(CWindowPaintingTest, CompatibleBitmapOfWindowDcIsDeviceDependent) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
    HDC dc = GetDC(top);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 4);
    BITMAP data{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof data, &data), static_cast<int>(sizeof data));
    // A device-dependent bitmap gives no pointer to its bits, whereas a DIB section would. The
    // depth of 32 comes from the window DC; a fresh memory DC would have led to a monochrome
    // bitmap.
    EXPECT_EQ(data.bmBits, nullptr);
    EXPECT_EQ(data.bmBitsPixel, 32);
    DeleteObject(bitmap);
    ReleaseDC(top, dc);
}

// One WM_PAINT after the posted messages, with rcPaint, fErase, a DC clipped to the update
// region that GetClipRgn does not report, and the class brush erasing only there.
TEST_F(CWindowPaintingTest, InvalidateRectGivesOnePaintAfterPostedMessages) {
    struct SCase {
        const char* name;
        bool brushed;
        BOOL expectedErase;
    };
    // fErase tells the painter whether the background is still to be erased. With a class brush
    // BeginPaint has it erased and the flag is FALSE; without one nobody erases and it stays TRUE.
    for (const SCase& test : {SCase{"class brush", true, FALSE}, SCase{"no brush", false, TRUE}}) {
        SCOPED_TRACE(test.name);
        HWND top =
            Make(test.brushed ? BrushedClass(COLOR_HIGHLIGHT) : RecordingClass, WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
        DispatchAll();
        ASSERT_FALSE(GetUpdateRect(top, nullptr, FALSE));
        // Red under everything makes the erased area visible: the brush may replace it only inside
        // the update region.
        FillClient(top, Red);
        PAINTSTRUCT seen{};
        // GetClipRgn answers -1, 0 or 1, so a remaining -2 would show that the hook never ran.
        int clipAnswer = -2;
        RECT clipBox{};
        hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (window != top || message != WM_PAINT)
                return std::nullopt;
            HDC dc = BeginPaint(window, &seen);
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn knows only a region set by the application, so 0 is right here even
            // though BeginPaint has clipped the DC. GetClipBox does take that system clipping into
            // account.
            clipAnswer = GetClipRgn(dc, region);
            DeleteObject(region);
            GetClipBox(dc, &clipBox);
            EndPaint(window, &seen);
            return 0;
        };
        PostMessageA(top, WM_USER, 0, 0);
        RECT area{5, 6, 15, 16};
        InvalidateRect(top, &area, TRUE);
        EXPECT_EQ(DispatchAll(), (std::vector<UINT>{WM_USER, WM_PAINT}));
        EXPECT_EQ(seen.fErase, test.expectedErase);
        EXPECT_EQ(seen.rcPaint.left, 5);
        EXPECT_EQ(seen.rcPaint.bottom, 16);
        EXPECT_EQ(clipAnswer, 0);
        EXPECT_EQ(clipBox.left, 5);
        EXPECT_EQ(clipBox.right, 15);
        EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
        const SImage image = Capture(top);
        // The first and last pixels inside {5, 6, 15, 16} take the brush colour. The two checks
        // after them lie just past its right and bottom edges and must stay red.
        EXPECT_EQ(image.At(5, 6), test.brushed ? Highlight : Red);
        EXPECT_EQ(image.At(14, 15), test.brushed ? Highlight : Red);
        EXPECT_EQ(image.At(15, 6), Red);
        EXPECT_EQ(image.At(5, 16), Red);
        // The lambda refers to locals of this round, and destroying the window sends it more
        // messages, so the hook goes first.
        hook = nullptr;
        DestroyWindow(top);
        DispatchAll();
    }
}

TEST_F(CWindowPaintingTest, InvalidationReachesChildrenOnlyWithoutClipChildren) {
    struct SCase {
        DWORD parentStyle;
        UINT flags;
        bool childInvalid;
    };
    // By default the parent's style decides whether children are included. RDW_ALLCHILDREN and
    // RDW_NOCHILDREN each overrule it, which the last two cases show against the opposite style.
    const SCase cases[] = {
        {0, RDW_INVALIDATE, true},
        {WS_CLIPCHILDREN, RDW_INVALIDATE, false},
        {WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN, true},
        {0, RDW_INVALIDATE | RDW_NOCHILDREN, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "style " << test.parentStyle << " flags " << test.flags);
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE | test.parentStyle, {0, 0, 40, 30});
        HWND child = Child(top, WS_CHILD | WS_VISIBLE, {10, 10, 30, 20});
        DispatchAll();
        RECT area{0, 0, 15, 15};
        RedrawWindow(top, &area, nullptr, test.flags);
        EXPECT_TRUE(GetUpdateRect(top, nullptr, FALSE));
        EXPECT_EQ(GetUpdateRect(child, nullptr, FALSE), test.childInvalid ? TRUE : FALSE);
        if (test.childInvalid) {
            const RECT box = UpdateBox(child);
            EXPECT_EQ(box.right, 5); // the part of (0,0)-(15,15) over the child, in its coordinates
            EXPECT_EQ(box.bottom, 5);
        }
        DestroyWindow(top);
        DispatchAll();
    }
}

// Covers both ways to a paint, the direct one through UpdateWindow and the one through the message
// loop, and expects the same order from each.
TEST_F(CWindowPaintingTest, PaintsParentsBeforeChildrenAndUpdateWindowPaintsAtOnce) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
    HWND child = Child(top, WS_CHILD | WS_VISIBLE, {10, 10, 30, 20});
    DispatchAll();
    // Forgets the paints from creation, so that the lists below hold only what the invalidation
    // causes.
    Received().clear();
    InvalidateRect(top, nullptr, TRUE);
    // Invalidating only marks the area. No WM_PAINT has reached a window procedure yet.
    EXPECT_EQ(Recorded({WM_PAINT}), std::vector<SMessage>{});
    UpdateWindow(top);
    EXPECT_EQ(Recorded({WM_PAINT}), (std::vector<SMessage>{{top, WM_PAINT}, {child, WM_PAINT}}));
    // UpdateWindow calls the window procedure directly and painting validated both windows, so the
    // loop has nothing left to deliver.
    EXPECT_EQ(NextMessage(), 0U);
    InvalidateRect(top, nullptr, TRUE);
    Received().clear();
    DispatchAll();
    EXPECT_EQ(Recorded({WM_PAINT}), (std::vector<SMessage>{{top, WM_PAINT}, {child, WM_PAINT}}));
}

TEST_F(CWindowPaintingTest, HiddenWindowIgnoresInvalidationAndIsPaintedWholeWhenShown) {
    HWND top = Make(BrushedClass(COLOR_WINDOW), WS_POPUP, {0, 0, 40, 30});
    // Without a visible area there is nothing to mark, so this leaves no update region and no
    // WM_PAINT behind.
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_EQ(NextMessage(), 0U);
    ShowWindow(top, SW_SHOWNA);
    // Showing the window makes its whole client area invalid, whatever happened while it was
    // hidden.
    const RECT box = UpdateBox(top);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);
    DispatchAll();
    // The last pixel of the 40 by 30 client area, so a paint that stopped short would be noticed.
    EXPECT_EQ(Capture(top).At(39, 29), WindowWhite);
}

TEST_F(CWindowPaintingTest, ValidationRemovesFromTheUpdateRegion) {
    struct SCase {
        const char* name;
        std::function<void(HWND)> validate;
        RECT left; // the bounding box of what stays
    };
    // The left half of the 40 by 30 window. Removing it leaves {20, 0, 40, 30}. The lambdas below
    // hold it by reference, so it must live until the loop ends.
    const RECT half{0, 0, 20, 30};
    const SCase cases[] = {
        {"ValidateRect half", [&](HWND window) { ValidateRect(window, &half); }, {20, 0, 40, 30}},
        {"ValidateRect all", [](HWND window) { ValidateRect(window, nullptr); }, {0, 0, 0, 0}},
        {"ValidateRgn half",
         [&](HWND window) {
             HRGN region = CreateRectRgnIndirect(&half);
             ValidateRgn(window, region);
             // ValidateRgn does not take over the region, so its creator deletes it.
             DeleteObject(region);
         },
         {20, 0, 40, 30}},
        {"RedrawWindow RDW_VALIDATE",
         [&](HWND window) { RedrawWindow(window, &half, nullptr, RDW_VALIDATE); },
         {20, 0, 40, 30}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
        // Clears the update from creation, so that the InvalidateRect below is the only source of
        // the region being cut.
        DispatchAll();
        InvalidateRect(top, nullptr, TRUE);
        test.validate(top);
        const RECT box = UpdateBox(top);
        EXPECT_TRUE(EqualRect(&box, &test.left));
        DestroyWindow(top);
        DispatchAll();
    }
}

TEST_F(CWindowPaintingTest, AWindowMadeSmallerKeepsNoUpdateOutsideItsClientArea) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
    DispatchAll();
    InvalidateRect(top, nullptr, TRUE);
    // The update of 40 by 30 must be cut to the new size of 10 by 8.
    ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 10, 8, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    const RECT box = UpdateBox(top);
    const RECT inside{0, 0, 10, 8};
    EXPECT_TRUE(EqualRect(&box, &inside));
    // A null rectangle validates only the present client area. Any update kept from the old size
    // would survive this and bring a WM_PAINT with nothing to paint.
    ValidateRect(top, nullptr);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_EQ(NextMessage(top, WM_PAINT, WM_PAINT), 0U) << "no WM_PAINT for an area outside the window";
}

// An invalidation made while painting stays for the next WM_PAINT; GetWindowDC starts at the
// window's top-left.
TEST_F(CWindowPaintingTest, InvalidationDuringPaintStaysAndWindowDcCoversTheFrame) {
    HWND top = TopLevel(WS_POPUP | WS_BORDER | WS_VISIBLE, {0, 0, 40, 30});
    DispatchAll();
    int paints = 0;
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != top || message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        // BeginPaint has already emptied the update region, so this rectangle is a new entry, and
        // EndPaint must not clear it. Only the first paint adds it, otherwise each paint would
        // cause another and DispatchAll would not end.
        if (++paints == 1) {
            RECT again{1, 1, 2, 2};
            InvalidateRect(window, &again, FALSE);
        }
        EndPaint(window, &paint);
        return 0;
    };
    InvalidateRect(top, nullptr, FALSE);
    DispatchAll();
    // One paint for the InvalidateRect outside the hook and one for the rectangle added inside it.
    EXPECT_EQ(paints, 2);
    hook = nullptr;
    HDC dc = GetWindowDC(top);
    // In a window DC (0, 0) is the corner of the border. A client DC would start inside the
    // border, so the capture must also be of the whole window.
    SetPixel(dc, 0, 0, Red);
    ReleaseDC(top, dc);
    EXPECT_EQ(Capture(top, ECapture::Window).At(0, 0), Red);
}

// The parent's uncovered part is added with erase; the child's own pixels move with it.
TEST_F(CWindowPaintingTest, MovingChildInvalidatesExactlyTheUncoveredPart) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 80, 40});
    HWND child = Make(BrushedClass(COLOR_WINDOWFRAME), WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, top);
    DispatchAll();
    // The child is 20 wide and moves from x 10 to x 20. It covered 10 to 30 and now covers 20 to
    // 40, so the parent owes only 10 to 20.
    MoveWindow(child, 20, 10, 20, 20, TRUE);
    // GetUpdateRgn fills an existing region, so an empty one is made first. Comparing regions
    // checks the exact shape, which a bounding box could not.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(top, update, FALSE), SIMPLEREGION);
    HRGN expected = CreateRectRgn(10, 10, 20, 30);
    EXPECT_TRUE(EqualRgn(update, expected));
    // The pixels were moved along with the child, so it has nothing to repaint, and the next check
    // finds its brush colour at the new place.
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_EQ(Capture(child).At(0, 0), Frame);
    DeleteObject(update);
    DeleteObject(expected);
}

TEST_F(CWindowPaintingTest, ExposeWindowInvalidatesWithEraseChildrenIncluded) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 40, 30});
    HWND child = Child(top, WS_CHILD | WS_VISIBLE, {10, 10, 30, 20});
    DispatchAll();
    RECT part{0, 0, 15, 15};
    // The parent has WS_CLIPCHILDREN, which keeps a plain invalidation away from children, yet the
    // exposed part must reach the child too.
    ASSERT_TRUE(Platform::Desktop::ExposeWindow(top, &part));
    EXPECT_EQ(UpdateBox(top).right, 15);
    // The exposed part ends at 15 and the child starts at 10, which leaves 5 in the child's
    // coordinates.
    EXPECT_EQ(UpdateBox(child).right, 5);
    // Filled by the hook during DispatchAll and read afterwards, so it is declared outside the
    // lambda.
    PAINTSTRUCT paint{};
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != top || message != WM_PAINT)
            return std::nullopt;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    };
    DispatchAll();
    EXPECT_TRUE(paint.fErase); // no class brush: the erase was asked for and not done
    // Without a window there is nothing to expose, and the call reports this by its result.
    EXPECT_FALSE(Platform::Desktop::ExposeWindow(nullptr));
    hook = nullptr;
}

// Invalidation from another thread wakes the window's thread, which then paints.
TEST_F(CWindowPaintingTest, InvalidationFromAnotherThreadWakesTheOwner) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
    DispatchAll();
    std::thread other([top] { InvalidateRect(top, nullptr, FALSE); });
    MSG message;
    // Runs before the join, so this thread may already be waiting when the other one invalidates.
    // The call returns only if that invalidation wakes it.
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    other.join();
    EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(message.hwnd, top);
    DispatchMessageA(&message);
    // Dispatching the paint validated the window, so a single invalidation gives a single
    // WM_PAINT.
    EXPECT_EQ(NextMessage(), 0U);
}

// The frame parts at the frame metrics (sizing frame 8, caption 23, client edge 2, bars 17) and a
// thumb that follows SetScrollInfo.
TEST_F(CWindowPaintingTest, FrameShowsItsPartsAtTheFrameMetrics) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 200, 150}, nullptr,
                        WS_EX_CLIENTEDGE);
    DispatchAll();
    // The border and caption are compared with the active colours, which hold only while this
    // window is the active one.
    ASSERT_EQ(GetActiveWindow(), top);
    // Range 0 to 99, page 50, position 0. The vertical bar runs from y 33 to 123; less two arrow
    // boxes of 17 the track is 50 to 106, so 56 long. Half the range is on the page, so the thumb
    // is 28 long, from 50 to 78.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 50, 0, 0};
    SetScrollInfo(top, SB_VERT, &info, TRUE);
    const SImage image = Capture(top, ECapture::Window);
    ASSERT_EQ(image.width, 200);
    const COLORREF border = GetSysColor(COLOR_ACTIVEBORDER);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF track = GetSysColor(COLOR_SCROLLBAR);
    struct SProbe {
        int x, y;
        COLORREF colour;
    };
    // Probes sit on both sides of an edge where they can. Across, frame 8 and client edge 2 start
    // the client at x 10; on the right the same 10 and a bar of 17 end it at 173. Down, 8 + 23 + 2
    // gives 33, and the horizontal bar starts at 123. So (10, 33) and (172, 122) are opposite
    // corners of the client area.
    const SProbe probes[] = {
        {0, 0, border},    {7, 70, border},    {192, 70, border}, {100, 149, border}, // sizing frame
        {8, 8, caption},   {191, 30, caption},                                        // caption bar
        {8, 31, shadow},   {100, 32, shadow},  {9, 70, shadow},   {191, 70, shadow},  // client edge
        {180, 33, face},   {180, 49, face},    {180, 106, face},  {180, 122, face},   // arrow boxes
        {180, 50, shadow}, {180, 77, shadow},  {180, 78, track},  {180, 105, track},  // thumb, track
        {180, 130, face},                                                             // corner
        {10, 123, face},   {27, 130, track},                                          // horizontal bar
        {10, 33, Black},   {172, 122, Black},                                         // client area
    };
    for (const SProbe& probe : probes)
        EXPECT_EQ(image.At(probe.x, probe.y), probe.colour) << "(" << probe.x << ", " << probe.y << ")";
    // The largest position is 99 - 50 + 1 = 50, so this puts the thumb at the end of the track,
    // from y 78 to 106. The pixels at 77 and 78 swap colours.
    info.nPos = 50;
    SetScrollInfo(top, SB_VERT, &info, TRUE);
    const SImage moved = Capture(top, ECapture::Window);
    EXPECT_EQ(moved.At(180, 77), track);
    EXPECT_EQ(moved.At(180, 78), shadow);
    EXPECT_EQ(moved.At(180, 105), shadow);
}

// The caption bar shows the window's title in the caption text colour and follows a new title.
TEST_F(CWindowPaintingTest, CaptionBarShowsTheTitle) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 150});
    DispatchAll();
    ASSERT_EQ(GetActiveWindow(), top);
    // The empty title gives a picture of the bare bar. Any pixel that differs once a title is set
    // belongs to the text. No messages are dispatched in between, so the new title must show at
    // once.
    SetWindowTextA(top, "");
    const SImage blank = Capture(top, ECapture::Window);
    SetWindowTextA(top, "Analyzer");
    const SImage titled = Capture(top, ECapture::Window);
    // Frame 8 on each side of a width of 200, and a caption 23 high below the top frame: 8 + 23 =
    // 31.
    const RECT bar{8, 8, 192, 31};
    int changed = 0;
    // Counts pixels of exactly the text colour. One is enough, as the other changed pixels may
    // have a different colour.
    int inText = 0;
    for (int y = 0; y < blank.height; ++y) {
        for (int x = 0; x < blank.width; ++x) {
            if (blank.At(x, y) == titled.At(x, y))
                continue;
            ++changed;
            const POINT point{x, y};
            EXPECT_TRUE(PtInRect(&bar, point)) << "(" << x << ", " << y << ")";
            inText += titled.At(x, y) == GetSysColor(COLOR_CAPTIONTEXT) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_GT(inText, 0);
    EXPECT_EQ(blank.At(8, 8), GetSysColor(COLOR_ACTIVECAPTION));
}

// What a user sees: a child, a grandchild cut to its parent and a hidden child left out.
TEST_F(CWindowPaintingTest, CaptureComposesVisibleDescendantsCutToTheirParents) {
    HWND top = Make(BrushedClass(COLOR_WINDOW), WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    HWND child = Make(BrushedClass(COLOR_WINDOWFRAME), WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, top);
    // In the top window's coordinates this is {20, 20, 50, 40}, and the child ends at 30. So (29,
    // 29) is the last visible pixel and (30, 25) is already outside.
    Make(BrushedClass(COLOR_HIGHLIGHT), WS_CHILD | WS_VISIBLE, {10, 10, 40, 30}, child); // partly outside
    Make(BrushedClass(COLOR_HIGHLIGHT), WS_CHILD, {40, 5, 55, 15}, top);                 // hidden
    DispatchAll();
    const SImage image = Capture(top);
    ASSERT_EQ(image.width, 60);
    EXPECT_EQ(image.At(5, 5), WindowWhite);
    EXPECT_EQ(image.At(12, 12), Frame);
    EXPECT_EQ(image.At(25, 25), Highlight);
    EXPECT_EQ(image.At(29, 29), Highlight);
    EXPECT_EQ(image.At(30, 25), WindowWhite); // the grandchild is cut to the child
    EXPECT_EQ(image.At(45, 10), WindowWhite); // the hidden child is not seen
    // The fourth byte of a pixel is its alpha, and a capture must be opaque throughout.
    for (std::size_t at = 3; at < image.pixels.size(); at += 4)
        ASSERT_EQ(image.pixels[at], 255);
}

TEST_F(CWindowPaintingTest, CaptureFailsCleanlyForStaleAndOversizedWindows) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    // The handle keeps its value but no longer names a window, which the capture must report with
    // a message instead of an image.
    DestroyWindow(top);
    std::string error;
    EXPECT_FALSE(CaptureWindow(top, ECapture::Client, &error).has_value());
    EXPECT_NE(error.find("not a window"), std::string::npos);
    // At four bytes a pixel this would need 3,600,000,000 bytes, so the window exists without a
    // surface to draw on.
    HWND huge = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 30000, 30000});
    FillClient(huge, Red); // draws nothing, and does not fail
    HDC dc = GetDC(huge);
    // The DC of such a window must still serve for questions about the format, so a compatible
    // bitmap has the usual 32 bits.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    BITMAP data{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof data, &data), static_cast<int>(sizeof data));
    EXPECT_EQ(data.bmBitsPixel, 32);
    DeleteObject(bitmap);
    ReleaseDC(huge, dc);
    EXPECT_FALSE(CaptureWindow(huge, ECapture::Client, &error).has_value());
    EXPECT_NE(error.find("surface budget"), std::string::npos);
}

TEST_F(CWindowPaintingTest, PngRoundTripAndFailedComparisonWritesItsImages) {
    OrvikTest::CTemporaryFolder folder;
    HWND top = Make(BrushedClass(COLOR_WINDOW), WS_POPUP | WS_VISIBLE, {0, 0, 30, 20});
    Make(BrushedClass(COLOR_HIGHLIGHT), WS_CHILD | WS_VISIBLE, {5, 5, 15, 15}, top);
    DispatchAll();
    const SImage image = Capture(top);
    const std::string path = folder.Path() + "/capture.png";
    std::string error;
    ASSERT_TRUE(Platform::Desktop::SavePng(image, path, &error)) << error;
    // After a successful save no temporary file remains beside the picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const std::optional<SImage> loaded = Platform::Desktop::LoadPng(path, &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_TRUE(Platform::Desktop::CompareImages(image, *loaded).same);

    SImage changed = image;
    // The first byte of pixel (2, 3): with a width of 30 that is (3 * 30 + 2) * 4 = 368. Flipping
    // the bit changes the value by exactly 0x40 either way, so a tolerance of 0x40 accepts it and
    // 0 does not.
    changed.pixels[(3 * changed.width + 2) * 4] ^= 0x40;
    EXPECT_TRUE(Platform::Desktop::CompareImages(image, changed, 0x40).same);
    const std::string diffs = folder.Path() + "/diffs";
    std::filesystem::create_directory(diffs);
    // Set only around the one comparison that is meant to fail, so that other comparisons write no
    // images there.
    setenv("ORVIK_IMAGE_DIFF_DIR", diffs.c_str(), 1);
    const Platform::Desktop::SComparison result = Platform::Desktop::CompareImages(image, changed, 0, 0, "probe");
    unsetenv("ORVIK_IMAGE_DIFF_DIR");
    EXPECT_FALSE(result.same);
    EXPECT_EQ(result.differing, 1U);
    EXPECT_NE(result.message.find("(2, 3)"), std::string::npos) << result.message;
    for (const char* suffix : {"-expected.png", "-actual.png", "-difference.png"})
        EXPECT_TRUE(std::filesystem::exists(diffs + "/probe" + suffix)) << suffix;
    EXPECT_FALSE(Platform::Desktop::LoadPng(folder.Path() + "/missing.png", &error).has_value());
    // If this variable holds a path, the capture is also saved there and outlasts the temporary
    // folder.
    if (const char* keep = std::getenv("ORVIK_KEEP_CAPTURE"))
        Platform::Desktop::SavePng(image, keep);
}

// Prints the window into a fresh memory DC of its size filled with red; the pixels read back.
SImage Print(HWND window, LPARAM flags) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so the bytes can be copied in the order in which
    // SImage is read.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH red = CreateSolidBrush(Red);
    RECT whole{0, 0, width, height};
    // Red stays wherever the print draws nothing, which lets a caller tell an omitted part from a
    // painted one.
    FillRect(memory, &whole, red);
    DeleteObject(red);
    // SendMessage returns only when the window has handled the print, so the bits can be read
    // next.
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(memory), flags);
    SImage image;
    image.width = width;
    image.height = height;
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // Rows of 32-bit pixels have no padding, so width * height * 4 bytes is the whole picture. The
    // bits belong to the bitmap and must be copied before it is deleted.
    image.pixels.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 4);
    // GDI drawing does not keep a useful alpha, while captures have 255 there. Without this the
    // comparison would fail on alpha alone.
    for (std::size_t at = 3; at < image.pixels.size(); at += 4)
        image.pixels[at] = 255;
    // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return image;
}

// Every window paints a dot on WM_PAINT and WM_PRINTCLIENT alike; the class brushes erase.
TEST_F(CWindowPaintingTest, PrintMatchesTheCaptureByFlags) {
    HWND top = Make(BrushedClass(COLOR_WINDOW), WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    HWND lower = Make(BrushedClass(COLOR_WINDOWFRAME), WS_CHILD | WS_VISIBLE, {10, 10, 40, 30}, top);
    HWND upper = Make(BrushedClass(COLOR_HIGHLIGHT), WS_CHILD | WS_VISIBLE, {30, 20, 55, 35}, top);
    // Fixes the stacking order, which decides who owns the overlap from (30, 20) to (40, 30).
    SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const auto dot = [](HDC dc) {
        HBRUSH black = CreateSolidBrush(Black);
        RECT spot{1, 1, 4, 3};
        FillRect(dc, &spot, black);
        DeleteObject(black);
    };
    int printClipAnswer = -2;
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PRINTCLIENT) {
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            // Keeps the largest answer over all windows printed, so a single 1, meaning a clip
            // region the application could see, would not be hidden by later zeros.
            printClipAnswer = std::max(printClipAnswer, GetClipRgn(reinterpret_cast<HDC>(wParam), region));
            DeleteObject(region);
            dot(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        dot(dc);
        EndPaint(window, &paint);
        return 0;
    };
    DispatchAll();
    const SImage captured = Capture(top, ECapture::Window);
    // 31 joins PRF_CHECKVISIBLE, PRF_NONCLIENT, PRF_CLIENT, PRF_ERASEBKGND and PRF_CHILDREN, which
    // should give the same picture as the capture.
    const Platform::Desktop::SComparison all = Platform::Desktop::CompareImages(captured, Print(top, 31));
    EXPECT_TRUE(all.same) << all.message;
    EXPECT_EQ(printClipAnswer, 0);             // the print's clipping is the system's
    EXPECT_EQ(captured.At(35, 25), Highlight); // the upper child over the lower one
    // The upper child starts at (30, 20) and its dot at (1, 1) inside it.
    EXPECT_EQ(captured.At(31, 21), Black);     // its dot

    // 15 is the same set without PRF_CHILDREN, so the places of both children show the parent's
    // own background.
    const SImage clientOnly = Print(top, 15);
    EXPECT_EQ(clientOnly.At(20, 20), WindowWhite);
    EXPECT_EQ(clientOnly.At(35, 25), WindowWhite);
    EXPECT_EQ(clientOnly.At(2, 1), Black);

    ShowWindow(upper, SW_HIDE);
    const SImage withoutUpper = Print(top, 31);
    // With the upper child hidden the lower one shows in the overlap, while (45, 32), which only
    // the upper one covered, falls back to the parent.
    EXPECT_EQ(withoutUpper.At(35, 25), RGB(100, 100, 100));
    EXPECT_EQ(withoutUpper.At(45, 32), WindowWhite);

    ShowWindow(top, SW_HIDE);
    // The window is hidden, so the visibility check prints nothing and the red remains. The next
    // print leaves that flag out and so draws the background.
    EXPECT_EQ(Print(top, 31).At(5, 5), Red);                                  // PRF_CHECKVISIBLE
    EXPECT_EQ(Print(top, PRF_CLIENT | PRF_ERASEBKGND).At(5, 5), WindowWhite); // printed though hidden
    hook = nullptr;
}

// With NULL the pixels and the children move and the strip uncovered is to paint; with a
// rectangle the children stay.
TEST_F(CWindowPaintingTest, ScrollWindowMovesPixelsChildrenAndInvalidatesTheStrip) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "NULL rectangle" : "with a rectangle");
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 40, 30});
        HWND child = Child(top, WS_CHILD | WS_VISIBLE, {20, 20, 30, 25});
        DispatchAll();
        HDC dc = GetDC(top);
        HBRUSH red = CreateSolidBrush(Red);
        RECT dot{10, 10, 12, 12};
        FillRect(dc, &dot, red);
        DeleteObject(red);
        ReleaseDC(top, dc);
        // Drops the messages from creation, so that a WM_MOVE found below can only come from the
        // scroll.
        Received().clear();
        RECT all{0, 0, 40, 30};
        ScrollWindow(top, 0, -5, whole ? nullptr : &all, nullptr);
        const SImage image = Capture(top);
        // The dot covered rows 10 and 11 and moves up by 5 to rows 5 and 6. Row 10 now holds what
        // was at row 15, which is black.
        EXPECT_EQ(image.At(10, 5), Red);
        EXPECT_EQ(image.At(10, 10), Black);
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(top, update, FALSE);
        // Scrolling 30 rows up by 5 uncovers rows 25 to 30 across the full width.
        HRGN strip = CreateRectRgn(0, 25, 40, 30);
        EXPECT_TRUE(EqualRgn(update, strip));
        DeleteObject(update);
        DeleteObject(strip);
        RECT place;
        GetWindowRect(child, &place);
        // The top window stands at the screen's origin without a frame, so the child's screen
        // position equals its position in the parent: 20 - 5 = 15 if it moved.
        EXPECT_EQ(place.top, whole ? 15 : 20);
        // The size is tested first because back() needs an element, and a child that stayed may
        // have received no message at all.
        EXPECT_EQ(RecordedFor(child).size() > 0 && RecordedFor(child).back() == WM_MOVE, whole);
        DestroyWindow(top);
        DispatchAll();
    }
}

// A child taller than its parent brings a part of itself into the uncovered strip: that part has
// never been painted, so the child has it to paint.
TEST_F(CWindowPaintingTest, ScrollWindowLeavesTheUncoveredPartOfAMovedChildToPaint) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 40, 30});
    HWND child = Child(top, WS_CHILD | WS_VISIBLE, {0, 10, 40, 60});
    DispatchAll();
    // The child moves from rows 10 to 60 up to rows 5 to 55. The parent showed its rows 0 to 20
    // before and shows 0 to 25 now, so 20 to 25 are new.
    ScrollWindow(top, 0, -5, nullptr, nullptr);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(child, update, FALSE), SIMPLEREGION);
    HRGN revealed = CreateRectRgn(0, 20, 40, 25); // the strip (25 to 30) in the child's coordinates
    EXPECT_TRUE(EqualRgn(update, revealed));
    DeleteObject(update);
    DeleteObject(revealed);
    DestroyWindow(top);
    DispatchAll();
}

TEST_F(CWindowPaintingTest, ValidatingTheClientLeavesNothingAfterScrollBarsShrankIt) {
    HWND top = Make(RecordingClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
    InvalidateRect(top, nullptr, TRUE); // the whole client, before the bars take their part of it
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
    // The update was made for 100 by 80, but this covers only the client area left beside the
    // bars. What lay under the bars must not remain as an update that nobody can validate.
    ValidateRect(top, nullptr);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_EQ(NextMessage(top, WM_PAINT, WM_PAINT), 0U) << "no paint is left to come";
}

} // namespace
