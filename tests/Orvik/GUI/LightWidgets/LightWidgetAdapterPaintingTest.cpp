// Tests of what a light-widget host shows on screen: the tree painted through its back buffer, an
// opaque text widget over its window colour and a transparent one over the root, and a text that
// grows repainting the grown area.
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"

#include "../GUITestLightWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace Orvik::GUI;
using namespace Orvik::GUI::LightWidgets;
using Orvik::Core::C2DSize;

namespace {

constexpr COLORREF kAdapterPaintBlue = RGB(20, 40, 200);

// A blue root of 200 x 100 holding an opaque text widget at (10, 10) and a transparent one at
// (10, 50), in an adapter at (10, 10) of a top-level window.
class LightAdapterPainting : public GUITest::CGUIWindowTest {
protected:
    LightAdapterPainting() : top(TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 240, 140})) {
        auto* content = new GUITest::CRecordingContent;
        content->SetSize({200, 100});
        content->fill = Orvik::Graphics::CColor::FromColorRef(kAdapterPaintBlue);
        root = new CGraphicsLightWidget(content);
        opaque = new CTextLightWidget(false);
        opaque->GetText().SetValue("Gain");
        opaque->SetPosition({10, 10});
        root->AddChild(opaque, true);
        transparent = new CTextLightWidget(true);
        transparent->GetText().SetValue("Gain");
        transparent->SetPosition({10, 50});
        root->AddChild(transparent, true);
        adapter = std::make_unique<CLightWidgetAdapter>(root, true);
        adapter->SetPosition({10, 10});
        EXPECT_TRUE(adapter->Create(*WidgetFromHandle(top)));
    }
    ~LightAdapterPainting() override {
        adapter.reset();
        Platform::Desktop::PumpUntilIdle();
    }

    // The adapter's window as the user sees it, kept as a PNG when ORVIK_PAINT_PNG_DIR is set.
    Platform::Desktop::SImage Capture(const char* name) {
        Platform::Desktop::PumpUntilIdle();
        std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(adapter->GetHandle());
        EXPECT_TRUE(image.has_value());
        if (!image)
            return {};
        if (const char* folder = std::getenv("ORVIK_PAINT_PNG_DIR"))
            Platform::Desktop::SavePng(*image, std::string(folder) + "/" + name + ".png");
        return *image;
    }

    HWND top;
    CGraphicsLightWidget* root = nullptr;
    CTextLightWidget* opaque = nullptr;
    CTextLightWidget* transparent = nullptr;
    std::unique_ptr<CLightWidgetAdapter> adapter;
};

// Whether a pixel is dark: the (black) window-text colour, smoothed or not.
bool AdapterPaintDark(COLORREF pixel) {
    return GetRValue(pixel) < 96 && GetGValue(pixel) < 96 && GetBValue(pixel) < 96;
}

} // namespace

TEST_F(LightAdapterPainting, ShowTheTreeWithOpaqueAndTransparentText) {
    const Platform::Desktop::SImage image = Capture("adapter-text");
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    const C2DSize textSize = opaque->GetSize();
    ASSERT_GT(textSize.width, 4);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(image.At(5, 5), kAdapterPaintBlue);
    EXPECT_EQ(image.At(190, 90), kAdapterPaintBlue);
    // The opaque widget's corners are the window colour; the transparent one's show the root.
    EXPECT_EQ(image.At(10, 10), window);
    EXPECT_EQ(image.At(10 + textSize.width - 1, 10 + textSize.height - 1), window);
    EXPECT_EQ(image.At(10, 50), kAdapterPaintBlue);
    EXPECT_EQ(image.At(10 + textSize.width - 1, 50 + textSize.height - 1), kAdapterPaintBlue);
    int darkOpaque = 0;
    int darkTransparent = 0;
    for (int y = 0; y < textSize.height; ++y)
        for (int x = 0; x < textSize.width; ++x) {
            darkOpaque += AdapterPaintDark(image.At(10 + x, 10 + y)) ? 1 : 0;
            darkTransparent += AdapterPaintDark(image.At(10 + x, 50 + y)) ? 1 : 0;
        }
    EXPECT_GT(darkOpaque, 10);
    EXPECT_GT(darkTransparent, 10);
}

TEST_F(LightAdapterPainting, RepaintTheAreaAGrowingTextTakes) {
    Capture("adapter-text-before");
    const C2DSize before = opaque->GetSize();
    opaque->GetText().SetValue("Gain of the left channel");
    const C2DSize after = opaque->GetSize();
    ASSERT_GT(after.width, before.width + 20);
    const Platform::Desktop::SImage image = Capture("adapter-text-grown");
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Blue before the text grew, the window colour now.
    EXPECT_EQ(image.At(10 + after.width - 1, 10), window);
    EXPECT_EQ(image.At(10 + after.width - 1, 10 + after.height - 1), window);
    EXPECT_EQ(image.At(10 + after.width + 1, 10), kAdapterPaintBlue);
}
