// Tests of what a window holds: subclass chains, window longs and extra bytes, properties, text,
// scroll-bar data, layered attributes, and the global memory blocks that properties carry.
#include "WindowTestSupport.h"

#include <climits>
#include <cstring>
#include <string>

using namespace PlatformTest;

namespace {

// Checks what a window stores by writing it through one call and reading it back through another,
// comparing return values, the last error and, where messages matter, the fixture's log.
// Received() is one log shared by the windows of a test, so a test that checks messages clears it
// just before the step under test. The subclass test also keeps its chain in file-level records,
// because a window procedure has no parameter for its own context.
class WindowData : public CWindowTest {};

// Three subclass procedures; each records its number and passes the message to the procedure it
// replaced. Unhooking one that is not on top patches the one above it, as a subclass record does.
struct SSubclass {
    // The procedure this record installs. Unhook compares it with the window's current procedure
    // and with the other records' previous links to find where the record sits in the chain.
    WNDPROC procedure;
    WNDPROC previous;
};
// Index 0 is installed first and so sits nearest the class procedure. Index 2 is on top and is
// called first.
SSubclass subclasses[3];
std::vector<int> route;

// Each Index gives a function with its own address, which Unhook needs to tell the three apart.
// Only WM_USER is noted, as Index + 1, so other messages passing through do not disturb the route.
template <int Index> LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        route.push_back(Index + 1);
    return CallWindowProcA(subclasses[Index].previous, window, message, wParam, lParam);
}

// Takes a 0-based index. If the window still points at this procedure, its predecessor is put
// back; otherwise the record above is linked past it, and the window's own procedure stays as it
// is.
void Unhook(HWND window, int index) {
    WNDPROC own = subclasses[index].procedure;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == own) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclasses[index].previous));
        return;
    }
    // Removing index 1 from the chain 3, 2, 1 finds subclasses[2].previous equal to
    // SubclassProcedure<1> and changes it to SubclassProcedure<0>, so the route becomes 3, 1.
    for (SSubclass& above : subclasses) {
        if (above.previous == own)
            above.previous = subclasses[index].previous;
    }
}

TEST_F(WindowData, SubclassChainUnhookedOutOfOrderKeepsRoutingThroughTheRest) {
    HWND window = TopLevel(WS_POPUP);
    subclasses[0].procedure = SubclassProcedure<0>;
    subclasses[1].procedure = SubclassProcedure<1>;
    subclasses[2].procedure = SubclassProcedure<2>;
    for (SSubclass& subclass : subclasses)
        subclass.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.procedure)));
    EXPECT_EQ(subclasses[0].previous, &RecordingProcedure);
    // The steps build on each other: none removed, then the middle one, then the top one, then the
    // last. The numbers count from 1, as in the route, hence the - 1 when calling Unhook.
    struct SStep {
        int unhook; // 0: none
        std::vector<int> route;
    } steps[] = {{0, {3, 2, 1}}, {2, {3, 1}}, {3, {1}}, {1, {}}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.unhook);
        if (step.unhook != 0)
            Unhook(window, step.unhook - 1);
        route.clear();
        Received().clear();
        SendMessageA(window, WM_USER, 0, 0);
        EXPECT_EQ(route, step.route);
        EXPECT_EQ(RecordedFor(window), std::vector<UINT>{WM_USER}) << "the class procedure still gets it";
    }
    // This relies on the link patched in step 2. Removing 3 installs its previous, by then
    // procedure 1, and removing 1 restores the class procedure.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)), &RecordingProcedure);
}

TEST_F(WindowData, WindowLongsReturnThePreviousValue) {
    HWND parent = TopLevel(WS_POPUP);
    // For a child window the menu argument is its identifier, so the 42 passed here is read back
    // through GWLP_ID.
    HWND window = CreateWindowExA(0, RecordingClass, nullptr, WS_CHILD, 0, 0, 10, 10, parent,
                                  reinterpret_cast<HMENU>(42), nullptr, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_ID), 42);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_ID, 43), 42);
    EXPECT_EQ(GetWindowLongA(window, GWL_ID), 43);
    // The value needs more than 32 bits, so reading it back unchanged shows that the slot keeps
    // the full pointer width.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(0x123456789A)), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), LONG_PTR(0x123456789A));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_CHILD);
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(window, GWL_STYLE, WS_CHILD | WS_TABSTOP)), WS_CHILD);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));
    // The pointer indexes do not fit 32 bits, and unknown indexes fail.
    for (int index : {GWLP_WNDPROC, GWLP_HINSTANCE, 4, -100}) {
        SCOPED_TRACE(index);
        // Reset in each round, so that the error left by the index before cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(GetWindowLongA(window, index), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    }
    EXPECT_EQ(GetWindowLongPtrA(nullptr, GWL_STYLE), 0);
}

TEST_F(WindowData, SuccessfulCallsLeaveTheLastErrorAlone) {
    // Callers tell a previous value of 0 from a failure by clearing the last error first.
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND child = Child(top);
    HWND grandchild = Child(child);
    // Cleared only once the windows exist. Everything from here to the final check has to leave
    // the value at 0.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongPtrA(grandchild, GWLP_USERDATA, 5), 0);
    RECT rect;
    GetWindowRect(grandchild, &rect);
    SetFocus(grandchild);
    IsWindowVisible(grandchild);
    SetWindowPos(grandchild, HWND_TOP, 1, 1, 2, 2, 0);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOTOWNER), top);
    // This also destroys the grandchild that was given the focus, so the focus change is covered
    // by the same check.
    DestroyWindow(child);
    EXPECT_EQ(GetLastError(), 0U);
}

TEST_F(WindowData, ExtraBytesAreZeroAndBounded) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    // With 12 bytes, a pointer-sized value at offset 4 takes bytes 4 to 11 and just fits. At
    // offset 5 it would need byte 12 and is refused.
    windowClass.cbWndExtra = 12;
    windowClass.lpszClassName = "Orvik::Extra";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "Orvik::Extra", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(window, 4), 0);
    EXPECT_EQ(SetWindowLongPtrA(window, 4, 77), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, 4), 77);
    // A 4-byte long at offset 8 overlaps the upper half of the value stored at 4. The 77 lies in
    // the lower half, so the previous value is 0.
    EXPECT_EQ(SetWindowLongA(window, 8, 5), 0);
    EXPECT_EQ(SetWindowLongPtrA(window, 5, 1), 0) << "past the end";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClassA("Orvik::Extra", nullptr);
}

TEST_F(WindowData, PropertiesCompareKeysWithoutCase) {
    HWND window = TopLevel(WS_POPUP);
    EXPECT_TRUE(SetPropA(window, "_CWidgetBase::Ptr_", reinterpret_cast<HANDLE>(1)));
    // The key differs only in case, so this replaces the value instead of adding a second entry.
    // That is why one removal below leaves nothing behind.
    EXPECT_TRUE(SetPropA(window, "_cwidgetbase::ptr_", reinterpret_cast<HANDLE>(2)));
    EXPECT_EQ(GetPropA(window, "_CWIDGETBASE::PTR_"), reinterpret_cast<HANDLE>(2));
    EXPECT_EQ(GetPropA(window, "other"), nullptr);
    EXPECT_EQ(RemovePropA(window, "_CWidgetBase::Ptr_"), reinterpret_cast<HANDLE>(2));
    EXPECT_EQ(GetPropA(window, "_CWidgetBase::Ptr_"), nullptr);
    EXPECT_EQ(RemovePropA(window, "_CWidgetBase::Ptr_"), nullptr);
    EXPECT_FALSE(SetPropA(window, nullptr, nullptr));
    EXPECT_EQ(GetPropA(nullptr, "x"), nullptr);
}

TEST_F(WindowData, PointerPropertyThroughAGlobalBlock) {
    HWND window = TopLevel(WS_POPUP);
    int object = 0;
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(*static_cast<std::uint64_t*>(GlobalLock(block)), 0U);
    void* address = &object;
    // The block stores the address of the object, not the object, and it is the block's handle
    // that becomes the property.
    std::memcpy(GlobalLock(block), &address, sizeof address);
    GlobalUnlock(block);
    ASSERT_TRUE(SetPropA(window, "_CWindowBase::Ptr_", block));
    void* read = nullptr;
    std::memcpy(&read, GlobalLock(GetPropA(window, "_CWindowBase::Ptr_")), sizeof read);
    EXPECT_EQ(read, &object);
    // RemovePropA hands the block back without freeing it, so the caller must do that. GlobalFree
    // returns null on success and the handle itself on failure, as the second call below shows.
    EXPECT_EQ(GlobalFree(RemovePropA(window, "_CWindowBase::Ptr_")), nullptr);
    // A freed or foreign handle is refused, never touched.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalLock(&object), nullptr);
}

TEST_F(WindowData, TextGoesThroughMessagesAndIsCutToTheBuffer) {
    HWND window = TopLevel(WS_POPUP);
    Received().clear();
    // The literal is split before the e because e is a hex digit and would otherwise be read as
    // part of the \x9F escape.
    ASSERT_TRUE(SetWindowTextA(window, "Gr\xC3\xBC\xC3\x9F"
                                       "e")); // "Grüße": 7 bytes
    EXPECT_EQ(GetWindowTextLengthA(window), 7);
    EXPECT_EQ(RecordedFor(window), (std::vector<UINT>{WM_SETTEXT, WM_GETTEXTLENGTH}));
    struct SCase {
        int bufferSize;
        int length;
        const char* text;
    } cases[] = {{8, 7,
                  "Gr\xC3\xBC\xC3\x9F"
                  "e"},
                 {7, 6, "Gr\xC3\xBC\xC3\x9F"},
                 {6, 4, "Gr\xC3\xBC"},
                 {4, 2, "Gr"},
                 {1, 0, ""}};
    // One byte goes to the terminator, and a two-byte character is never split. A buffer of 6
    // leaves 5 bytes, which would end in the middle of the last two-byte character, so 4 are
    // copied; a buffer of 4 leaves 3 and copies 2.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        char buffer[16];
        // The filler makes a write behind the stated size visible. The largest size is 8, so the
        // byte checked lies inside the 16.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetWindowTextA(window, buffer, c.bufferSize), c.length);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.bufferSize], 'x') << "nothing written past the buffer";
    }
    char untouched = 'x';
    // With size 0 there is no room even for a terminator, so nothing is written.
    EXPECT_EQ(GetWindowTextA(window, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
    EXPECT_TRUE(SetWindowTextA(window, nullptr));
    EXPECT_EQ(GetWindowTextLengthA(window), 0);
    EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
}

TEST_F(WindowData, ScrollInfoIsClamped) {
    HWND window = TopLevel(WS_POPUP | WS_VSCROLL);
    struct SCase {
        const char* name;
        UINT mask;
        int min, max;
        UINT page;
        int pos;
        int expectedMax;
        UINT expectedPage;
        int expectedPos;
    } cases[] = {
        {"in range", SIF_ALL, 0, 99, 10, 50, 99, 10, 50},
        {"position past the last page", SIF_ALL, 0, 99, 10, 95, 99, 10, 90},
        {"page larger than the range", SIF_ALL, 0, 9, 50, 5, 9, 10, 0},
        {"page 0", SIF_ALL, 0, 9, 0, 9, 9, 0, 9},
        {"position below the minimum", SIF_ALL, 10, 20, 1, -5, 20, 1, 10},
        {"maximum below the minimum", SIF_ALL, 10, 5, 3, 7, 10, 1, 10},
        {"whole int range", SIF_ALL, INT_MIN, INT_MAX, UINT_MAX, INT_MAX, INT_MAX, UINT_MAX, INT_MIN + 1},
        {"position only keeps range and page", SIF_POS, 0, 0, 0, 1000, INT_MAX, UINT_MAX, INT_MIN + 1},
    };
    // The page is limited to max - min + 1 and the position to max - page + 1, or to max when the
    // page is 0. For 0 to 99 with page 10 the last position is 90. For the whole int range it is
    // INT_MAX - UINT_MAX + 1, which is INT_MIN + 1 and needs more than 32 bits on the way. The
    // rows share one window, and the last one depends on the range and page left by the row before
    // it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCROLLINFO info{sizeof(SCROLLINFO), c.mask, c.min, c.max, c.page, c.pos, 0};
        // The return value is the position after clamping, not the one asked for.
        EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), c.expectedPos);
        SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
        EXPECT_EQ(read.nMax, c.expectedMax);
        EXPECT_EQ(read.nPage, c.expectedPage);
        EXPECT_EQ(read.nPos, c.expectedPos);
        EXPECT_EQ(read.nTrackPos, c.expectedPos);
        EXPECT_EQ(Platform::Desktop::GetScrollState(window, SB_VERT)->nPos, c.expectedPos);
    }
    SCROLLINFO wrongSize{sizeof(SCROLLINFO) + 4, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(window, SB_VERT, &wrongSize));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(window, SB_HORZ, &info)) << "no horizontal bar and none set";
    EXPECT_FALSE(GetScrollInfo(window, SB_CTL, &info));
    EXPECT_FALSE(GetScrollInfo(window, SB_VERT, nullptr));
}

TEST_F(WindowData, LayeredAttributesNeedTheLayeredStyleOnATopLevelWindow) {
    HWND window = TopLevel(WS_POPUP);
    EXPECT_FALSE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
    ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, LWA_ALPHA);
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(window), std::optional<BYTE>(128));
    // Taking the layered style away also ends the attributes: both ways of reading them now report
    // none.
    SetWindowLongA(window, GWL_EXSTYLE, 0);
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(window), std::nullopt);
    EXPECT_FALSE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
    HWND child = Child(window, WS_CHILD, {0, 0, 5, 5}, WS_EX_LAYERED);
    EXPECT_FALSE(SetLayeredWindowAttributes(child, 0, 1, LWA_ALPHA));
}

TEST_F(WindowData, HotKeysAndGlobalAtomsFailHarmlessly) {
    HWND window = TopLevel(WS_POPUP);
    EXPECT_FALSE(UnregisterHotKey(window, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
    // GlobalDeleteAtom returns 0 on success and the atom itself on failure, so getting the same
    // number back means that nothing was deleted.
    EXPECT_EQ(GlobalDeleteAtom(0xC123), 0xC123);
}

} // namespace
