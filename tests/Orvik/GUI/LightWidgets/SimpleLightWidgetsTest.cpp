// Tests of the text, graphics and bitmap light widgets (their content, colours, size following the
// text, ownership of the graphics and pixels drawn) and of the isolation and custom widgets' windows.
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"

#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/WindowClassManager.h"

#include "../../Graphics/DibTestSupport.h"
#include "../GUITestLightWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::GUI;
using namespace Orvik::GUI::LightWidgets;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;

namespace {

// The pixel's colour in a 32-bit DIB.
COLORREF SimpleWidgetPixel(const Orvik::Graphics::IBitmap& bitmap, int x, int y) {
    // The DIB value has red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has red
    // lowest, so the bytes are taken apart and put together by RGB. For example 0x00FF0000 gives
    // RGB(255, 0, 0). The top byte is dropped.
    const std::uint32_t value = GraphicsTest::ReadDibValue(bitmap, x, y);
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
}

// Content graphics that count their deletions.
class CSimpleWidgetCountedGraphics : public GUITest::CRecordingContent {
public:
    // The counter belongs to the test and must outlive the graphics, because the destructor writes
    // to it.
    explicit CSimpleWidgetCountedGraphics(int& deletions) : m_deletions(&deletions) {}
    ~CSimpleWidgetCountedGraphics() override { ++*m_deletions; }

private:
    int* m_deletions;
};

} // namespace

TEST(SimpleLightWidgets, StartATextWidgetEmptyInTheSystemColours) {
    CTextLightWidget widget(true);
    EXPECT_STREQ(widget.GetText().GetValue(), "");
    EXPECT_EQ(widget.GetTextDrawer().GetColor(), CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_TRUE(widget.IsTransparent());
    // The text drawer itself is the widget's graphics, so what is set on the drawer is what the
    // widget shows.
    EXPECT_EQ(widget.GetGraphics(), &widget.GetTextDrawer());
    const Orvik::Graphics::CTextFormat& format = widget.GetTextDrawer().GetFormat();
    EXPECT_TRUE(format.IsSingleLine());
    EXPECT_EQ(format.verticalAlignment, Orvik::Graphics::CTextFormat::kVCenter);
    EXPECT_EQ(format.horizontalAlignment, Orvik::Graphics::CTextFormat::kHCenter);
    CTextLightWidget opaque(false);
    EXPECT_FALSE(opaque.IsTransparent());
}

namespace {

// Light widgets under test become roots of a visible host window, so their repaint requests count.
class SimpleHostedLightWidgets : public GUITest::CGUIWindowTest {
protected:
    SimpleHostedLightWidgets() : topLevel(TopLevel()) {
        host.SetSize({300, 100});
        EXPECT_TRUE(host.CreateIn(topLevel));
    }
    // Records the widget's repaint rectangles while it is the host's root.
    void Host(CLightWidget& widget) {
        // The listener is added after the host is set, and Unhost removes it before the host is
        // cleared. Requests caused by attaching or detaching are therefore not recorded. Each Host
        // needs its Unhost, since the widgets are locals that go before the fixture.
        widget.SetHost(&host, &inputManager);
        widget.GetRepaintRectangleEvent().AddListener(m_repaintListener);
    }
    void Unhost(CLightWidget& widget) {
        widget.GetRepaintRectangleEvent().RemoveListener(&m_repaintListener);
        widget.SetHost(nullptr, nullptr);
    }

    HWND topLevel;
    GUITest::CRecordingHost host;
    GUITest::CStoringInputManager inputManager;
    std::vector<C2DRectangle> repaints;

private:
    // The listener writes into the fixture's vector and is declared after it, so the vector exists
    // for as long as the listener does.
    GUITest::TArgListener<const C2DRectangle&> m_repaintListener{
        [this](const C2DRectangle& r) { repaints.push_back(r); }};
};

} // namespace

TEST_F(SimpleHostedLightWidgets, GrowATextWidgetWithItsTextAndRepaintIt) {
    CTextLightWidget widget(true);
    // The short text is set before the widget is hosted, so the recorded rectangles come from the
    // longer text alone.
    widget.GetText().SetValue("Gain");
    const C2DSize shortSize = widget.GetSize();
    EXPECT_GT(shortSize.width, 0);
    EXPECT_GT(shortSize.height, 0);
    Host(widget);
    widget.GetText().SetValue("Gain of the left channel");
    Unhost(widget);
    const C2DSize longSize = widget.GetSize();
    EXPECT_GT(longSize.width, shortSize.width);
    // One single rectangle has to contain the whole new size. How many requests are made is left
    // open, but several partial ones that cover the size together would not pass.
    bool coversNewSize = false;
    for (const C2DRectangle& r : repaints)
        coversNewSize = coversNewSize ||
                        (r.x <= 0 && r.y <= 0 && r.GetRight() >= longSize.width && r.GetBottom() >= longSize.height);
    EXPECT_TRUE(coversNewSize);
}

TEST(SimpleLightWidgets, FillTheBackgroundOnlyWhenOpaque) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF under = RGB(255, 0, 0); // what lies below the widget
    std::vector<std::vector<COLORREF>> corners;
    // The order of this list fixes the indexes used at the end: corners[0] is the transparent
    // widget and corners[1] the opaque one.
    for (const bool transparent : {true, false}) {
        CTextLightWidget widget(transparent);
        widget.GetText().SetValue("Level");
        const C2DSize size = widget.GetSize();
        GraphicsTest::SDibTarget target(size.width, size.height, 32);
        // The bitmap is exactly as large as the widget and filled with red first, so an untouched
        // corner stays red and a filled one shows the window colour.
        target.surface->SetFillColor(CColor::FromColorRef(under));
        target.surface->FillRectangle({{}, size});
        widget.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, transparent ? "text-transparent" : "text-opaque", 4);
        corners.push_back({SimpleWidgetPixel(target.bitmap, 0, 0),
                           SimpleWidgetPixel(target.bitmap, size.width - 1, size.height - 1)});
        // The limit of 96 on all three channels also takes in smoothed pixels close to black. The
        // red below has 255 in one channel and is not counted, so dark pixels must come from the
        // text.
        int dark = 0; // the text, in the (black) window-text colour
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const COLORREF pixel = SimpleWidgetPixel(target.bitmap, x, y);
                dark += GetRValue(pixel) < 96 && GetGValue(pixel) < 96 && GetBValue(pixel) < 96 ? 1 : 0;
            }
        EXPECT_GT(dark, 10);
    }
    EXPECT_EQ(corners[0], (std::vector<COLORREF>{under, under}));
    EXPECT_EQ(corners[1], (std::vector<COLORREF>{window, window}));
}

TEST_F(SimpleHostedLightWidgets, DeleteTheGraphicsGivenToAGraphicsWidget) {
    int deletions = 0;
    auto* graphics = new CSimpleWidgetCountedGraphics(deletions);
    graphics->SetSize({30, 20});
    {
        // The widget takes over the graphics and deletes them at the end of this block. The
        // pointer must not be used after it, and just the counter is read there.
        CGraphicsLightWidget widget(graphics);
        EXPECT_EQ(widget.GetGraphics(), graphics);
        EXPECT_EQ(widget.GetSize(), C2DSize(30, 20));
        Host(widget);
        graphics->Invalidate(); // connected: reaches the widget
        Unhost(widget);
        // One request for the content's whole area at (0, 0), since a root's place is not added.
        EXPECT_EQ(repaints, (std::vector<C2DRectangle>{{0, 0, 30, 20}}));
    }
    EXPECT_EQ(deletions, 1);
}

TEST(SimpleLightWidgets, StartABitmapWidgetWithAnEmptyImage) {
    CBitmapLightWidget widget;
    EXPECT_EQ(widget.GetGraphics(), &widget.GetImageGraphics());
    EXPECT_EQ(widget.GetImageGraphics().GetImage(), nullptr);
    EXPECT_EQ(widget.GetImageGraphics().GetDisplayMode(), 0);
    EXPECT_EQ(widget.GetSize(), C2DSize(0, 0));
}

namespace {

class SimpleContainerWidgets : public GUITest::CGUIWindowTest {
protected:
    SimpleContainerWidgets() : parent(TopLevel()) {}
    HWND parent;
};

} // namespace

TEST_F(SimpleContainerWidgets, CreateSingleClickChildWindowsWithOrWithoutClipChildren) {
    IWidget& parentWidget = *WidgetFromHandle(parent);
    const std::string singleClickClass = MakeWindowClassName(kChildWindowClassSuffix);
    // A failed ASSERT_TRUE leaves just this lambda, so the other widget is still checked.
    const auto check = [&](CWidget& widget, LONG hiddenStyle) {
        widget.Show(false);
        ASSERT_TRUE(widget.Create(parentWidget));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(widget.GetHandle(), GWL_STYLE)), static_cast<DWORD>(hiddenStyle));
        // Create is called a second time on the same widget and must succeed again. The handle is
        // fetched anew for each query, as the window need not be the one from before.
        widget.Show(true);
        ASSERT_TRUE(widget.Create(parentWidget));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(widget.GetHandle(), GWL_STYLE)),
                  static_cast<DWORD>(hiddenStyle) | WS_VISIBLE);
        char className[256] = {};
        GetClassNameA(widget.GetHandle(), className, sizeof(className));
        EXPECT_EQ(std::string(className), singleClickClass);
    };
    CIsolationWidget isolation;
    // The styles are those of a hidden child window: WS_CHILD with WS_CLIPSIBLINGS is 0x44000000,
    // and the custom widget adds WS_CLIPCHILDREN, 0x02000000, which makes 0x46000000. Whole values
    // are compared, so an extra style bit fails the test too.
    check(isolation, 0x44000000);
    CCustomWidget custom;
    check(custom, 0x46000000);
}
