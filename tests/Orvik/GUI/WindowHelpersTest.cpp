// Tests of the window-handle helpers: key codes, style bits, window text, capture and the
// object-pointer window properties.
#include "Orvik/GUI/WindowHelpers.h"

#include "Orvik/GUI/Events.h"

#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using namespace Orvik::GUI;

namespace {

TEST(KeyCodes, FollowTheFrameworkTable) {
    struct SKeyCodeCase {
        UINT virtualKey;
        int keyCode;
    };
    // Virtual keys outside the table fall back to kKeyOther. Control (0x11), Home (0x24), End
    // (0x23) and the left Shift key (0xA0) are among them. 0x10D has the low byte of Return
    // (0x0D), so a lookup that cut the value down to one byte would take it for kKeyReturn.
    const SKeyCodeCase cases[] = {
        {0x0D, kKeyReturn}, {0x20, kKeySpace},    {0x09, kKeyTab},        {0x1B, kKeyEscape},    {0x10, kKeyShift},
        {0x12, kKeyAlt},    {0x26, kKeyUp},       {0x28, kKeyDown},       {0x25, kKeyLeft},      {0x27, kKeyRight},
        {0x21, kKeyPageUp}, {0x22, kKeyPageDown}, {0x2E, kKeyDelete},     {0x08, kKeyBackspace}, {0x11, kKeyOther},
        {0x41, kKeyOther},  {0x00, kKeyOther},    {0x2D, kKeyOther},      {0xA0, kKeyOther},     {0x10D, kKeyOther},
        {0x24, kKeyOther},  {0x23, kKeyOther},    {0xFFFFFFFF, kKeyOther}};
    for (const SKeyCodeCase& keyCode : cases)
        EXPECT_EQ(KeyCodeFromVirtualKey(keyCode.virtualKey), keyCode.keyCode) << keyCode.virtualKey;
    // The rows above compare with the constant itself and would pass whatever its number is, so
    // the number is pinned here.
    EXPECT_EQ(kKeyOther, 15);
}

TEST(KeyCodes, ModifiersMapToTheirVirtualKeys) {
    EXPECT_EQ(VirtualKeyFromModifier(kModifierAlt), 18);
    EXPECT_EQ(VirtualKeyFromModifier(kModifierShift), 16);
    EXPECT_EQ(VirtualKeyFromModifier(kModifierControl), 17);
    // 18 is the answer for Alt, not a modifier value. A value that is already a virtual key is
    // therefore not passed through, and 0 stands for "no such modifier".
    for (int other : {-1, 3, 5, 18})
        EXPECT_EQ(VirtualKeyFromModifier(other), 0) << other;
}

class WindowHelpers : public GUITest::CGUIWindowTest {};

TEST_F(WindowHelpers, ReadAndChangeStyleBits) {
    HWND window = TopLevel(WS_POPUP | WS_CAPTION); // WS_TABSTOP is WS_MAXIMIZEBOX on a top-level window
    // The child is made without WS_VISIBLE, and the two mask checks below rely on that. WS_VISIBLE
    // | WS_TABSTOP matches through the tab stop bit alone, while WS_VISIBLE | WS_BORDER finds
    // neither bit.
    HWND child = Child(window, WS_CHILD | WS_TABSTOP);
    EXPECT_TRUE(IsChildWindow(child));
    EXPECT_FALSE(IsChildWindow(window));
    EXPECT_TRUE(IsTabStopWindow(child));
    EXPECT_FALSE(IsTabStopWindow(window));
    EXPECT_TRUE(HasStyle(child, WS_VISIBLE | WS_TABSTOP)) << "any bit of the mask";
    EXPECT_FALSE(HasStyle(child, WS_VISIBLE | WS_BORDER));

    // WS_BORDER is not set at this point. Clearing it along with WS_TABSTOP must leave it clear,
    // whereas toggling the mask would switch it on.
    SetStyle(child, WS_TABSTOP | WS_BORDER, false);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), WS_CHILD);
    // The new bits are added to the style that is there: WS_CHILD has to survive, which the exact
    // comparison shows.
    SetStyle(child, WS_BORDER | WS_GROUP, true);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), WS_CHILD | WS_BORDER | WS_GROUP);

    EXPECT_FALSE(IsChildWindow(nullptr));
    // Even a mask with all bits set finds nothing on a null handle.
    EXPECT_FALSE(HasStyle(nullptr, 0xFFFFFFFF));
}

TEST_F(WindowHelpers, SetAndClearTheLayeredStyle) {
    HWND window = TopLevel(WS_POPUP, {0, 0, 50, 50});
    // Another extended bit is put in place first, so that the exact comparisons show the layered
    // bit being added and removed without disturbing its neighbours.
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOOLWINDOW));
    SetLayeredStyle(window, true);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), WS_EX_TOOLWINDOW | WS_EX_LAYERED);
    // The platform accepts an alpha value only for a window that is layered. The 128 stored here
    // also gives the removal below something to discard.
    EXPECT_TRUE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
    SetLayeredStyle(window, false);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), WS_EX_TOOLWINDOW);
    EXPECT_FALSE(Platform::Desktop::GetLayeredAlpha(window).has_value());
}

TEST_F(WindowHelpers, CaptureWindowIsTheThreadsCapture) {
    HWND window = TopLevel();
    EXPECT_EQ(GetCaptureWindow(), nullptr);
    // Capture is set and released through the platform directly, so the helper has to ask the
    // platform and cannot answer from a record of its own.
    SetCapture(window);
    EXPECT_EQ(GetCaptureWindow(), window);
    ReleaseCapture();
    EXPECT_EQ(GetCaptureWindow(), nullptr);
}

TEST_F(WindowHelpers, ReadWindowTextOfAnyLength) {
    HWND window = TopLevel();
    // The string starts with other content, so an empty window text has to overwrite it; a helper
    // that returned early on length 0 would leave "stale" behind.
    Orvik::Core::CCharString text("stale");
    GetWindowTextString(window, text);
    EXPECT_STREQ(text.GetText(), "");

    // 5003 characters with a distinct tail: a copy cut off at a fixed buffer size would lose the
    // "end".
    const std::string longText = std::string(5000, 'x') + "end";
    SetWindowTextIfAny(window, longText.c_str());
    GetWindowTextString(window, text);
    EXPECT_EQ(std::string(text.GetText()), longText);

    SetWindowTextIfAny(nullptr, "ignored"); // no window, nothing to do
    // The string still holds the long text from the step before, so the empty result shows that a
    // null handle clears the output.
    GetWindowTextString(nullptr, text);
    EXPECT_STREQ(text.GetText(), "");
}

// What a toolkit object's address looks like to the properties.
int g_widgetObject = 0;
// A second, distinct address, so that a mix-up of the two properties or a replacement that did not
// happen shows in the comparison.
int g_windowObject = 0;

TEST_F(WindowHelpers, PointerPropertiesLinkAWindowToItsObjects) {
    HWND window = TopLevel();
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), nullptr);
    EXPECT_NE(SetWindowPointerProperty(window, kWidgetPointerProperty, &g_widgetObject), FALSE);
    EXPECT_NE(SetWindowPointerProperty(window, kWindowPointerProperty, &g_windowObject), FALSE);
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), &g_widgetObject);
    EXPECT_EQ(GetWindowPointerProperty(window, kWindowPointerProperty), &g_windowObject);

    // The raw property value is the handle of a global memory block, not the object's address
    // itself. It is read before the removal, because the check that the block is gone needs the
    // handle afterwards.
    auto block = static_cast<HGLOBAL>(GetPropA(window, kWidgetPointerProperty));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 8U) << "an 8-byte block holds the address";

    EXPECT_NE(SetWindowPointerProperty(window, kWidgetPointerProperty, nullptr), FALSE);
    EXPECT_EQ(GetPropA(window, kWidgetPointerProperty), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr) << "removing the link frees its block";
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), nullptr);
    EXPECT_EQ(GetWindowPointerProperty(window, kWindowPointerProperty), &g_windowObject) << "the other link stays";
    EXPECT_EQ(SetWindowPointerProperty(window, kWidgetPointerProperty, nullptr), FALSE) << "nothing left to remove";
    // Removing the second link answers TRUE, as there is something to remove, and takes its block
    // away before the test ends.
    EXPECT_EQ(SetWindowPointerProperty(window, kWindowPointerProperty, nullptr), TRUE);
}

TEST_F(WindowHelpers, ReplacingAPointerPropertyFreesTheFormerBlock) {
    HWND window = TopLevel();
    // Blocks are counted against this starting value, because others may exist when the test
    // begins.
    const std::size_t blocksBefore = Platform::Desktop::CountGlobalMemoryBlocks();
    ASSERT_NE(SetWindowPointerProperty(window, kWidgetPointerProperty, &g_widgetObject), FALSE);
    // The first block's handle has to be kept now; after the replacement the property leads to the
    // new block.
    auto former = static_cast<HGLOBAL>(GetPropA(window, kWidgetPointerProperty));
    ASSERT_NE(SetWindowPointerProperty(window, kWidgetPointerProperty, &g_windowObject), FALSE);
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), &g_windowObject);
    EXPECT_EQ(GlobalLock(former), nullptr);
    // Two blocks were allocated and the first was freed on replacement, which leaves one more than
    // at the start.
    EXPECT_EQ(Platform::Desktop::CountGlobalMemoryBlocks(), blocksBefore + 1);
    SetWindowPointerProperty(window, kWidgetPointerProperty, nullptr);
    EXPECT_EQ(Platform::Desktop::CountGlobalMemoryBlocks(), blocksBefore);
}

TEST_F(WindowHelpers, PointerPropertiesOfWindowsThatCannotHoldThem) {
    HWND window = TopLevel();
    // The variable keeps its non-null value after the window is gone, so the calls below cover a
    // stale handle as well as a null one.
    DestroyWindow(window);
    const std::size_t blocksBefore = Platform::Desktop::CountGlobalMemoryBlocks();
    EXPECT_EQ(SetWindowPointerProperty(window, kWidgetPointerProperty, &g_widgetObject), FALSE);
    EXPECT_EQ(SetWindowPointerProperty(nullptr, kWidgetPointerProperty, &g_widgetObject), FALSE);
    EXPECT_EQ(Platform::Desktop::CountGlobalMemoryBlocks(), blocksBefore) << "a block no window took is freed";
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), nullptr);
    EXPECT_EQ(GetWindowPointerProperty(nullptr, kWidgetPointerProperty), nullptr);
    EXPECT_EQ(SetWindowPointerProperty(window, kWidgetPointerProperty, nullptr), FALSE);
}

TEST_F(WindowHelpers, PointerPropertyOfAWindowThatWasDestroyedReadsNull) {
    HWND window = TopLevel();
    ASSERT_NE(SetWindowPointerProperty(window, kWidgetPointerProperty, &g_widgetObject), FALSE);
    // The handle has to be read while the window lives. Afterwards the property is out of reach,
    // and the GlobalFree below would have nothing to free.
    HANDLE block = GetPropA(window, kWidgetPointerProperty);
    DestroyWindow(window);
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), nullptr);
    GlobalFree(static_cast<HGLOBAL>(block)); // a widget removes its link before its window goes
}

TEST_F(WindowHelpers, PointerPropertyWithABlockThatCannotBeLockedReadsNull) {
    HWND window = TopLevel();
    // The property will exist but name a block that is already freed. That is a different path
    // from an absent property: the lookup succeeds and the lock fails.
    HGLOBAL freed = GlobalAlloc(GMEM_ZEROINIT, 8);
    ASSERT_NE(freed, nullptr);
    GlobalFree(freed);
    ASSERT_TRUE(SetPropA(window, kWidgetPointerProperty, freed));
    EXPECT_EQ(GetWindowPointerProperty(window, kWidgetPointerProperty), nullptr);
    // The property is taken off with the platform call, since the helper's removal also frees the
    // block and this one was freed above.
    RemovePropA(window, kWidgetPointerProperty);
}

} // namespace
