// The values the GUI code passes as numbers: the flag words, style words and message numbers
// must come out exactly as the platform defines them.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

namespace {

// SetWindowPos flags of "bring to front" / "place above" and of the child-window creation call.
static_assert((SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER) == 0x213);
static_assert((SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
               SWP_DEFERERASE | SWP_ASYNCWINDOWPOS) == 0x631B);
// The child widget's style words, and the unset size passed as the default.
static_assert((WS_CHILD | WS_CLIPSIBLINGS) == 0x44000000);
static_assert((WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) == 0x46000000);
static_assert((WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE) == 0x54000000);
static_assert((WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE) == 0x56000000);
static_assert(WS_DISABLED == 0x08000000 && WS_TABSTOP == 0x10000);
static_assert(static_cast<unsigned>(CW_USEDEFAULT) == 0x80000000U);
// Message numbers the toolkit names by value.
static_assert(WM_APP + 1 == 0x8001);
static_assert(WM_GETDLGCODE == 0x87 && DLGC_WANTALLKEYS == 4 && DLGC_HASSETSEL == 8 && DLGC_BUTTON == 0x2000);
static_assert(WM_NOTIFY + 0xBC00 == 0xBC4E && WM_COMMAND + 0xBC00 == 0xBD11);
static_assert(WM_CTLCOLOREDIT + 0xBC00 == 0xBD33 && WM_CTLCOLORSTATIC + 0xBC00 == 0xBD38);
static_assert(HTTRANSPARENT == -1 && HTCLIENT == 1 && HTNOWHERE == 0);

TEST(WindowConstants, WordPackingKeepsSignedPositions) {
    const LPARAM packed = MAKELPARAM(300, -2);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(packed)), 300);
    EXPECT_EQ(GET_X_LPARAM(packed), 300);
    EXPECT_EQ(GET_Y_LPARAM(packed), -2);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(MAKELPARAM(40000, 0)))), 0);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(MAKELPARAM(40000, 0)))), 40000 - 65536);
}

} // namespace
