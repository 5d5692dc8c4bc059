// Tests of the window tree, z-order and geometry: GetWindow walks after z-order operations, the
// frame table against AdjustWindowRectEx, SetWindowPos and MoveWindow messages, and coordinates.
#include "WindowTestSupport.h"

#include <functional>
#include <string>

using namespace PlatformTest;

namespace {

// Builds small window trees, applies one Win32 call at a time and compares the resulting order,
// rectangles or recorded messages with fixed expectations. The larger tests are tables whose rows
// each get fresh windows that are destroyed at the end of the row, so no row depends on an earlier
// one. The z-order tests read the tree back with GetWindow, while the move and size tests clear
// Received() just before the operation so that creation messages do not count. Expected
// coordinates rest on the frame widths checked in the frame table, such as 8 left and 31 top for
// an overlapped window.
class WindowTree : public CWindowTest {};

std::vector<HWND> WalkDown(HWND first) {
    std::vector<HWND> walk;
    for (HWND window = first; window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
        walk.push_back(window);
    return walk;
}

// Follows the links upwards but inserts at the front, so the result is topmost first like
// WalkDown's and the two can be compared directly.
std::vector<HWND> WalkUp(HWND last) {
    std::vector<HWND> walk;
    for (HWND window = last; window != nullptr; window = GetWindow(window, GW_HWNDPREV))
        walk.insert(walk.begin(), window);
    return walk;
}

constexpr UINT ZOrderOnly = 0x213; // SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER

// The native widget's PlaceAbove: just above the other window.
void PlaceAbove(HWND window, HWND other) {
    // SetWindowPos places a window behind the one it is given, so the neighbour above the other
    // window is passed. If the other is already topmost, GetWindow returns null, which equals
    // HWND_TOP and puts the window on top. If the window is already that neighbour, it is passed
    // as its own insert-after handle and the order must stay as it is.
    SetWindowPos(window, GetWindow(other, GW_HWNDPREV), 0, 0, 0, 0, ZOrderOnly);
}

TEST_F(WindowTree, ZOrderOperationsGiveTheseWalks) {
    // The operation gets three siblings a, b and c, and d, a child of a different parent. Example:
    // inserting a after c turns ABC into BCA.
    struct SCase {
        const char* name;
        std::function<void(HWND a, HWND b, HWND c, HWND d)> operation;
        std::string expected; // children of the parent, topmost first
    } cases[] = {
        {"creation order: new children go to the bottom", [](HWND, HWND, HWND, HWND) {}, "ABC"},
        {"HWND_TOP", [](HWND, HWND, HWND c, HWND) { SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, ZOrderOnly); }, "CAB"},
        {"the 0x631B creation call", [](HWND, HWND, HWND c, HWND) { SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, 0x631B); },
         "CAB"},
        {"HWND_BOTTOM", [](HWND a, HWND, HWND, HWND) { SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, ZOrderOnly); }, "BCA"},
        {"HWND_TOPMOST acts as HWND_TOP for a child",
         [](HWND, HWND b, HWND, HWND) { SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, ZOrderOnly); }, "BAC"},
        {"insert after a sibling", [](HWND a, HWND, HWND c, HWND) { SetWindowPos(a, c, 0, 0, 0, 0, ZOrderOnly); },
         "BCA"},
        {"PlaceAbove the topmost window", [](HWND a, HWND, HWND c, HWND) { PlaceAbove(c, a); }, "CAB"},
        {"PlaceAbove a window in the middle", [](HWND, HWND b, HWND c, HWND) { PlaceAbove(c, b); }, "ACB"},
        {"PlaceAbove the window just below", [](HWND a, HWND b, HWND, HWND) { PlaceAbove(a, b); }, "ABC"},
        {"SetParent puts the window on top of its new siblings",
         [](HWND a, HWND, HWND, HWND d) { SetParent(d, GetParent(a)); }, "DABC"},
        {"SetWindowPos with a window that is no sibling changes nothing",
         [](HWND a, HWND, HWND, HWND d) { SetWindowPos(a, d, 0, 0, 0, 0, ZOrderOnly); }, "ABC"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = TopLevel(WS_POPUP);
        HWND other = TopLevel(WS_POPUP);
        // The declarators are evaluated from left to right, so the creation order is a, b, cc. The
        // third is called cc because c is the table row.
        HWND a = Child(parent), b = Child(parent), cc = Child(parent), d = Child(other);
        c.operation(a, b, cc, d);
        std::string walk;
        // The walk becomes a string with one letter per window; a question mark would show a
        // window that none of the four handles matches.
        for (HWND window : WalkDown(GetWindow(parent, GW_CHILD)))
            walk += window == a ? 'A' : window == b ? 'B' : window == cc ? 'C' : window == d ? 'D' : '?';
        EXPECT_EQ(walk, c.expected) << Platform::Desktop::DumpWindowTree(parent);
        // Walking up from the last sibling must give the same list as walking down from the first,
        // which catches an operation that repairs the links in one direction only.
        EXPECT_EQ(WalkUp(GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST)), WalkDown(GetWindow(parent, GW_CHILD)));
        // Children go with their parent, and so does d in the row that moved it here.
        DestroyWindow(parent);
        DestroyWindow(other);
    }
}

TEST_F(WindowTree, TopLevelBandsAndOwnedWindows) {
    HWND first = TopLevel(WS_POPUP);
    HWND second = TopLevel(WS_POPUP);
    // Unlike children, which start at the bottom, a new top-level window starts on top, so the
    // newest comes first.
    EXPECT_EQ(Platform::Desktop::GetTopLevelWindows(), (std::vector<HWND>{second, first}));
    SetWindowPos(first, HWND_TOPMOST, 0, 0, 0, 0, ZOrderOnly);
    HWND third = TopLevel(WS_POPUP);
    EXPECT_EQ(Platform::Desktop::GetTopLevelWindows(), (std::vector<HWND>{first, third, second}))
        << "a new window goes to the top of the normal band";
    HWND owned = TopLevel(WS_POPUP, {0, 0, 10, 10}, second);
    // SWP_NOOWNERZORDER, part of ZOrderOnly, is left out here, so raising the owner takes its
    // owned window along. Both pass third but stay below first, which is top-most.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Platform::Desktop::GetTopLevelWindows(), (std::vector<HWND>{first, owned, second, third}))
        << "owned windows stay above their owner";
    // Inserting behind a top-most window does not make third top-most itself.
    SetWindowPos(third, first, 0, 0, 0, 0, ZOrderOnly);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third) << "below a top-most window is the top of the normal band";
    // Losing the top-most state moves first to the top of the normal band, so it is still the
    // first window although the style bit is gone.
    SetWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, ZOrderOnly);
    EXPECT_EQ((GetWindowLongA(first, GWL_EXSTYLE) & WS_EX_TOPMOST), 0);
    EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), first);
}

TEST_F(WindowTree, ParentsOwnersAndAncestors) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW);
    HWND child = Child(top);
    HWND grandchild = Child(child);
    // The owner passed in is a child window; ownership goes to its top-level ancestor, which is
    // why GetParent answers top and not grandchild.
    HWND popup = TopLevel(WS_POPUP, {0, 0, 10, 10}, grandchild);
    HWND tool = TopLevel(WS_OVERLAPPED, {0, 0, 10, 10}, popup);
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_EQ(GetParent(popup), top) << "a pop-up's parent is its owner";
    EXPECT_EQ(GetParent(tool), nullptr) << "an overlapped owned window has no parent";
    EXPECT_EQ(GetWindow(tool, GW_OWNER), popup);
    EXPECT_EQ(GetAncestor(grandchild, GA_PARENT), child);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), nullptr);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);
    // GA_ROOTOWNER follows owners as well as parents: from tool to popup, then to top.
    EXPECT_EQ(GetAncestor(tool, GA_ROOTOWNER), top);
    EXPECT_TRUE(IsChild(top, grandchild));
    EXPECT_FALSE(IsChild(grandchild, top));
    EXPECT_EQ(SetParent(top, grandchild), nullptr) << "a window cannot go inside itself";
    // SetParent returns the previous parent, so each call also confirms where the one before it
    // left the window.
    EXPECT_EQ(SetParent(grandchild, top), child);
    EXPECT_EQ(GetParent(grandchild), top);
    // A null parent turns the window into a top-level one, placed in front of the others.
    EXPECT_EQ(SetParent(grandchild, nullptr), top);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), grandchild);
    EXPECT_EQ(Platform::Desktop::GetTopLevelWindows().front(), grandchild);
}

// The frame is obtained in two ways, measured on a real window and computed by AdjustWindowRectEx,
// and both must match the table. Scroll bars count as frame here: the child with both loses 17 on
// the right and at the bottom.
TEST_F(WindowTree, FrameEqualsWhatAdjustWindowRectExAdds) {
    struct SCase {
        const char* name;
        DWORD style;
        DWORD exStyle;
        RECT frame; // left, top, right, bottom widths
    } cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, 0, {8, 31, 8, 8}},
        {"tool window", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, {8, 25, 8, 8}},
        {"dialog frame with caption", WS_POPUP | WS_CAPTION, 0, {3, 26, 3, 3}},
        {"child with client edge", WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
        {"child with both scroll bars", WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 17, 17}},
        {"bordered child", WS_CHILD | WS_BORDER, 0, {1, 1, 1, 1}},
        {"plain child", WS_CHILD, 0, {0, 0, 0, 0}},
    };
    HWND parent = TopLevel(WS_POPUP, {0, 0, 1000, 1000});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = CreateWindowExA(c.exStyle, RecordingClass, nullptr, c.style, 50, 60, 300, 200,
                                      (c.style & WS_CHILD) != 0 ? parent : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT outer;
        RECT client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // Each width is the gap between the window's edge and the client area's edge in screen
        // coordinates. For the overlapped row the window starts at (50, 60) and its client area at
        // (58, 91), giving 8 and 31; the client size is 284 by 161, so 350 - 342 and 260 - 252
        // leave 8 and 8.
        const RECT measured{origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
                            outer.bottom - (origin.y + client.bottom)};
        // Growing the client rectangle back to the window pushes left and top below zero, hence
        // the negated comparisons.
        RECT adjusted{0, 0, client.right, client.bottom};
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_TRUE(EqualRect(&measured, &c.frame))
            << measured.left << " " << measured.top << " " << measured.right << " " << measured.bottom;
        EXPECT_EQ(-adjusted.left, c.frame.left);
        EXPECT_EQ(-adjusted.top, c.frame.top);
        EXPECT_EQ(adjusted.right - client.right, c.frame.right);
        EXPECT_EQ(adjusted.bottom - client.bottom, c.frame.bottom);
        DestroyWindow(window);
    }
    RECT withMenu{0, 0, 10, 10};
    AdjustWindowRectEx(&withMenu, WS_OVERLAPPEDWINDOW, TRUE, 0);
    // A menu adds its row above the client area, so only the top moves further up, beyond the 31
    // of the plain frame.
    EXPECT_EQ(withMenu.top, -31 - GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetMenu(parent), nullptr);
}

TEST_F(WindowTree, MovesAndSizesSendOnlyWhatChanged) {
    // The messages must match in number and order. A move or size of 0 marks a row without that
    // message, where the value is never compared. In the last row, values beyond 16 bits are
    // clamped and not cut off: 100000 becomes 32767, -100000 becomes -32768, and the negative
    // height becomes 0.
    struct SCase {
        const char* name;
        std::function<void(HWND)> operation;
        std::vector<UINT> messages;
        LPARAM move;
        LPARAM size;
    } cases[] = {
        {"same rectangle",
         [](HWND w) { MoveWindow(w, 10, 20, 100, 50, TRUE); },
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         0,
         0},
        {"new position",
         [](HWND w) { MoveWindow(w, 15, 25, 100, 50, TRUE); },
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE},
         MAKELPARAM(15, 25),
         0},
        {"new size",
         [](HWND w) { MoveWindow(w, 10, 20, 120, 40, FALSE); },
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE},
         0,
         MAKELPARAM(120, 40)},
        {"both",
         [](HWND w) { SetWindowPos(w, nullptr, -5, 7, 30, 31, SWP_NOZORDER | SWP_NOACTIVATE); },
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
         MAKELPARAM(-5, 7),
         MAKELPARAM(30, 31)},
        {"size with SWP_NOMOVE",
         [](HWND w) { SetWindowPos(w, nullptr, 99, 99, 60, 50, SWP_NOMOVE | SWP_NOZORDER); },
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE},
         0,
         MAKELPARAM(60, 50)},
        {"z-order only",
         [](HWND w) { SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, ZOrderOnly); },
         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
         0,
         0},
        {"beyond the 16-bit range",
         [](HWND w) { MoveWindow(w, 100000, -100000, 70000, -5, TRUE); },
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
         MAKELPARAM(32767, -32768),
         MAKELPARAM(32767, 0)},
    };
    HWND parent = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The child starts at (10, 20) with size 100 by 50, the rectangle the table's operations
        // are measured against. Neither it nor the parent has a frame, so window and client
        // coordinates agree and WM_MOVE and WM_SIZE carry the numbers passed in.
        HWND window = Child(parent, WS_CHILD | WS_VISIBLE, {10, 20, 110, 70});
        Received().clear();
        c.operation(window);
        EXPECT_EQ(RecordedFor(window), c.messages);
        for (const SReceived& received : Received()) {
            if (received.message == WM_MOVE) {
                EXPECT_EQ(received.lParam, c.move);
            }
            if (received.message == WM_SIZE) {
                EXPECT_EQ(received.wParam, SIZE_RESTORED);
                EXPECT_EQ(received.lParam, c.size);
            }
        }
        DestroyWindow(window);
    }
}

TEST_F(WindowTree, TopLevelMoveReportsTheClientOriginOnTheScreen) {
    HWND window = TopLevel(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    Received().clear();
    MoveWindow(window, 200, 150, 400, 300, TRUE);
    // The size stays 400 by 300, so no WM_SIZE follows and the move is the last message.
    ASSERT_EQ(RecordedFor(window).back(), WM_MOVE);
    // The client origin lies inside the frame: 200 + 8 and 150 + 31.
    EXPECT_EQ(Received().back().lParam, MAKELPARAM(208, 181));
}

TEST_F(WindowTree, AddingAScrollBarStyleShrinksTheClientAreaAtOnce) {
    HWND parent = TopLevel(WS_POPUP, {0, 0, 400, 400});
    HWND pane = Child(parent, WS_CHILD | WS_VISIBLE, {0, 0, 100, 50});
    Received().clear();
    // The new bit is added to the current style, as writing WS_VSCROLL alone would drop WS_CHILD
    // and WS_VISIBLE.
    SetWindowLongA(pane, GWL_STYLE, GetWindowLongA(pane, GWL_STYLE) | WS_VSCROLL);
    RECT client;
    GetClientRect(pane, &client);
    EXPECT_EQ(client.right, 100 - 17);
    EXPECT_EQ(client.bottom, 50);
    // The bar takes its 17 pixels from the right edge, so the client origin stays put and WM_MOVE
    // must not appear.
    EXPECT_EQ(Recorded({WM_SIZE, WM_MOVE}), (std::vector<SMessage>{{pane, WM_SIZE}}));
    EXPECT_EQ(Received().back().lParam, MAKELPARAM(83, 50));
    Received().clear();
    SetWindowLongA(pane, GWL_STYLE, GetWindowLongA(pane, GWL_STYLE) | WS_TABSTOP);
    EXPECT_TRUE(Received().empty()) << "no frame change, no messages";
}

TEST_F(WindowTree, CoordinatesConvertThroughTheTree) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    HWND child = Child(top, WS_CHILD | WS_VISIBLE, {10, 20, 110, 70}, WS_EX_CLIENTEDGE);
    POINT point{0, 0};
    ASSERT_TRUE(ClientToScreen(child, &point));
    // From the screen inwards: the top window's position, its frame, the child's position, then
    // the child's 2 pixel client edge. That gives (120, 153).
    EXPECT_EQ(point.x, 100 + 8 + 10 + 2);
    EXPECT_EQ(point.y, 100 + 31 + 20 + 2);
    ASSERT_TRUE(ScreenToClient(top, &point));
    // The top window's client origin is at (108, 131), so 120 - 108 = 12 and 153 - 131 = 22.
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 22);
    POINT points[2] = {{0, 0}, {5, 5}};
    const int shift = MapWindowPoints(child, top, points, 2);
    EXPECT_EQ(points[1].x, 17);
    EXPECT_EQ(points[1].y, 27);
    // The return value packs the offset that was added to every point, x in the low word and y in
    // the high word.
    EXPECT_EQ(shift, MAKELONG(12, 22));
    // A null window stands for the screen. The first point is (12, 22) from the previous call and
    // is now read as a screen position, so subtracting the child's client origin at x 120 gives
    // -108.
    MapWindowPoints(nullptr, child, points, 1);
    EXPECT_EQ(points[0].x, 12 - 120);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(child, &rect));
    // The window rectangle includes the client edge, so it starts 2 pixels before the client
    // origin, at 118 and 151.
    EXPECT_EQ(rect.left, 118);
    EXPECT_EQ(rect.top, 151);
    EXPECT_FALSE(GetWindowRect(nullptr, &rect));
    EXPECT_FALSE(ClientToScreen(reinterpret_cast<HWND>(0x4444), &point));
}

TEST_F(WindowTree, RectangleHelpers) {
    RECT a{0, 0, 10, 10};
    RECT b{5, 5, 20, 20};
    RECT far{30, 30, 40, 40};
    RECT result;
    EXPECT_TRUE(IntersectRect(&result, &a, &b));
    EXPECT_EQ(result.left, 5);
    EXPECT_EQ(result.right, 10);
    // Without an overlap the call returns FALSE and also empties the result, replacing the
    // rectangle left by the previous call.
    EXPECT_FALSE(IntersectRect(&result, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&result));
    EXPECT_TRUE(UnionRect(&result, &a, &far));
    // The union is the smallest rectangle around both, gap included, so it runs from 0 to 40.
    EXPECT_EQ(result.right, 40);
    // Left and top edges belong to a rectangle, right and bottom do not: x 0 is inside and x 10 is
    // outside.
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
}

} // namespace
