// End to end: a skin with a background colour, a row of two pictures (an opaque square and a
// half-transparent one, generated here) and a column, loaded into a skin window in a headless
// top-level window; the captured pixels show the background, the opaque square and the blended one
// (kept as PNG when ORVIK_GRAPHICS_PNG_DIR is set), and three reloads keep the persistent value.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/Graphics/ImageFileWriters.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Platform/Desktop/Images.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

// A square of one colour and alpha.
std::vector<std::uint8_t> Square(int side, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i)
        rgba.insert(rgba.end(), {red, green, blue, alpha});
    return rgba;
}

class SkinWindowEndToEndTest : public GUITest::CGUIWindowTest {
protected:
    SkinWindowEndToEndTest()
        : parent(GUI::WidgetFromHandle(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200}))) {
        window.SetShowReport(false);
        EXPECT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("opaque.png"), 16, 16, Square(16, 255, 0, 0, 255)));
        EXPECT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("half.png"), 16, 16, Square(16, 0, 255, 0, 128)));
        path = folder.File("skin.xml");
        std::ofstream(path) << R"(<SKIN background_color="#204060" width="100" height="60">)"
                               R"(<PARAM id="level" max="10" persistent="true"/>)"
                               R"(<ROW><IMAGE image="opaque.png"/><IMAGE image="half.png"/></ROW><COLUMN/></SKIN>)";
    }
    bool Load() {
        window.DestroyHandle();
        return window.PreParseSkin(path.c_str()) != nullptr && window.LoadSkin(parent, path.c_str());
    }
    SkinEngine::IParam* Level() {
        Runtime::IDynamicObject* object = window.GetSkinData()->GetModel()->GetObjects()->GetObject("level");
        return object != nullptr ? SkinEngine::GetInterfaceOf<SkinEngine::IParam>(*object) : nullptr;
    }

    OrvikTest::CTemporaryFolder folder;
    GUI::IWidget* parent;
    std::string path;
    SkinEngine::CGUISkinWindow window;
};

TEST_F(SkinWindowEndToEndTest, TheCapturedSkinShowsTheBackgroundAndBothPictures) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(window.GetSize(), Core::C2DSize(100, 60));
    Platform::Desktop::PumpUntilIdle();
    const std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(window.GetHandle());
    ASSERT_TRUE(image.has_value());
    if (const char* png = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(png) + "/skin-window-end-to-end.png");
    // The row of two 16 x 16 pictures sits in the middle of the 100 x 60 root: (34, 22) to (66, 38).
    EXPECT_EQ(image->At(5, 5), RGB(0x20, 0x40, 0x60));
    EXPECT_EQ(image->At(33, 30), RGB(0x20, 0x40, 0x60));
    EXPECT_EQ(image->At(34, 22), RGB(255, 0, 0));
    EXPECT_EQ(image->At(49, 37), RGB(255, 0, 0));
    EXPECT_EQ(image->At(50, 39), RGB(0x20, 0x40, 0x60));
    const COLORREF blended = image->At(58, 30);
    EXPECT_NEAR(GetRValue(blended), 0x20 / 2, 2);
    EXPECT_NEAR(GetGValue(blended), (255 + 0x40) / 2, 2);
    EXPECT_NEAR(GetBValue(blended), 0x60 / 2, 2);
}

TEST_F(SkinWindowEndToEndTest, ReloadsKeepThePersistentValue) {
    ASSERT_TRUE(Load());
    ASSERT_NE(Level(), nullptr);
    Level()->SetValue(7.0f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Load()) << i;
        EXPECT_EQ(Level()->GetValue(), 7.0f) << i;
    }
}

} // namespace
