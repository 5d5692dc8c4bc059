// Tests of the slider and linear meter elements of the skin UI reader: the attributes read into the
// widget and its graphics, the pictures of each family and state, the cell the widget gets, its
// binding and mouse sensitivity, the native window of light mode off, and the skin's capture of the
// slider's gestures. The pictures are small PNG files written into the fixture's folder.
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeter.h"
#include "Orvik/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Orvik/GUI/Events.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadTestFixture.h"
#include "Orvik/Graphics/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using Core::C2DPoint;
using Core::C2DSize;
using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CSkinLinearParamSlider;

// The pictures every element here names: a track and its selected part of 10 x 50, a thumb of 16 x 6.
constexpr char kSliderPictures[] = R"(image="track.png" image_selected="fill.png" thumb_image="thumb.png")";

class UISliderElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {
protected:
    UISliderElementsTest() {
        WritePicture("track.png", 10, 50);
        WritePicture("fill.png", 10, 50);
        WritePicture("thumb.png", 16, 6);
    }
    void WritePicture(const std::string& name, int width, int height) {
        ASSERT_TRUE(
            ImageFilesTest::WriteRgbaPng(folder.File(name), width, height,
                                         std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200)));
    }
    // A slider of the pictures and the extra attributes on the param "gain" (0 to 1, default 0.5).
    CSkinLinearParamSlider* LoadSlider(const std::string& attributes) {
        if (!Load(std::string(R"(<PARAM id="gain" max="1" default="0.5"/><IMAGE_PARAM_SLIDER param_id="gain" )") +
                  kSliderPictures + " " + attributes + "/>"))
            ADD_FAILURE() << "the skin did not load";
        return Last<CSkinLinearParamSlider>();
    }
};

// Each row: the attributes besides the pictures, and what the slider and its cell get from them.
TEST_F(UISliderElementsTest, SliderAttributesReachTheWidgetAndItsGraphics) {
    const struct {
        const char* attributes;
        bool horizontal;
        int marginBefore;
        int marginAfter;
        C2DPoint trackCentre;
        C2DPoint thumbCentre;
        C2DSize size;
        float pixelRange;
        bool mouseSensitive;
    } cases[] = {
        // Track centre (4, 24) and thumb centre (7, 2): 3 thumb rows below, 2 above the track.
        {"", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 50.0f, true},
        {R"(orientation="horizontal")", true, 0, 0, {-1, -1}, {-1, -1}, {25, 50}, 10.0f, true},
        {R"(orientation="Horizontal")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 50.0f, true},
        {R"(margin_before="3" margin_after="4")", false, 3, 4, {-1, -1}, {-1, -1}, {16, 50}, 43.0f, true},
        {R"(margin_before="many")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 50.0f, true},
        {R"(h_center="2" v_center="10" thumb_h_center="0" thumb_v_center="5")",
         false,
         0,
         0,
         {2, 10},
         {0, 5},
         {18, 55},
         50.0f,
         true},
        {R"(width="200")", false, 0, 0, {-1, -1}, {-1, -1}, {200, 55}, 50.0f, true},
        {R"(height="80")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 80}, 75.0f, true},
        {R"(height="80" pixel_range="120")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 80}, 120.0f, true},
        {R"(pixel_range="-1")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 50.0f, true},
        {R"(pixel_range="0")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 0.0f, true},
        {R"(mouse_sensitive="false")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 50.0f, false},
        {R"(mouse_sensitive="False")", false, 0, 0, {-1, -1}, {-1, -1}, {16, 55}, 50.0f, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.attributes);
        CSkinLinearParamSlider* slider = LoadSlider(test.attributes);
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(MessagesWith("E ").empty());
        const DataModel::GUIWidgets::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
        EXPECT_EQ(graphics.IsHorizontal(), test.horizontal);
        EXPECT_EQ(slider->GetMouseControl().IsHorizontal(), test.horizontal);
        EXPECT_EQ(graphics.GetMarginBefore(), test.marginBefore);
        EXPECT_EQ(graphics.GetMarginAfter(), test.marginAfter);
        EXPECT_EQ(graphics.GetTrackCentre(), test.trackCentre);
        EXPECT_EQ(graphics.GetThumbCentre(), test.thumbCentre);
        EXPECT_EQ(graphics.GetSize(), test.size);
        EXPECT_EQ(slider->GetMouseControl().GetPixelRange(), test.pixelRange);
        EXPECT_EQ(slider->GetKeyboardControl().GetStepsPerRange(), test.pixelRange);
        EXPECT_EQ(slider->IsMouseSensitive(), test.mouseSensitive);
        ASSERT_NE(LastCell(), nullptr);
        EXPECT_FALSE(LastCell()->IsAutoWidth());
        EXPECT_FALSE(LastCell()->IsAutoHeight());
        EXPECT_EQ(LastCell()->GetFixedSize(), test.size);
        EXPECT_EQ(slider->GetParamControl().GetParam(), Model().GetObjects()->FindParam("gain"));
    }
}

// "positions_count" quantises the slider (the control behaviour reads it too); without it the
// slider is continuous.
TEST_F(UISliderElementsTest, SliderPositionsCountAndFineRatio) {
    CSkinLinearParamSlider* slider = LoadSlider(R"(positions_count="5" fine_ratio="4")");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetParamControl().GetPositionsCount(), 5);
    EXPECT_EQ(slider->GetParamControl().GetFineRatio(), 4);
    slider = LoadSlider("");
    ASSERT_NE(slider, nullptr);
    slider->GetParamControl().SetPosition(0.3f);
    EXPECT_NEAR(slider->GetParamControl().GetPosition(), 0.3f, 1e-6f);
}

// Each family takes its plain, disabled, hover and focus pictures at the widget state indices;
// pictures that do not load leave their entries empty and the element still loads.
TEST_F(UISliderElementsTest, SliderPicturesFillTheStatesOfEachFamily) {
    const char* families[] = {"image", "image_selected", "thumb_image"};
    const char* suffixes[] = {"", "_disabled", "_hover", "_focus"};
    const int indices[] = {GUI::IWidgetBase::kStateNormal, GUI::IWidgetBase::kStateDisabled,
                           GUI::IWidgetBase::kStateMouseOver, GUI::IWidgetBase::kStateFocused};
    std::string attributes;
    // Each picture as wide as the state's index + 1 and as high as the family's + 1.
    for (int family = 0; family < 3; ++family)
        for (int state = 0; state < 4; ++state) {
            const std::string name = std::string(families[family]) + suffixes[state];
            WritePicture(name + ".png", indices[state] + 1, family + 1);
            attributes += " " + name + "=\"" + name + ".png\"";
        }
    ASSERT_TRUE(
        Load(R"(<PARAM id="gain"/><IMAGE_PARAM_SLIDER param_id="gain" image_pushed="track.png")" + attributes + "/>"));
    auto* slider = Last<CSkinLinearParamSlider>();
    ASSERT_NE(slider, nullptr);
    DataModel::GUIWidgets::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    Graphics::CDynamicImageCatalog* catalogs[] = {&graphics.GetTrackCatalog(), &graphics.GetSelectedCatalog(),
                                                  &graphics.GetThumbCatalog()};
    for (int family = 0; family < 3; ++family) {
        EXPECT_EQ(catalogs[family]->GetCount(), 4) << "no pushed picture";
        for (const int index : indices)
            EXPECT_EQ(catalogs[family]->GetImageSize(index), C2DSize(index + 1, family + 1))
                << families[family] << " " << index;
    }

    ASSERT_TRUE(
        Load(R"(<PARAM id="gain"/><IMAGE_PARAM_SLIDER param_id="gain" image="missing.png" thumb_image="thumb.png"/>)"));
    slider = Last<CSkinLinearParamSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetSliderGraphics().GetTrackCatalog().GetImageSize(GUI::IWidgetBase::kStateNormal),
              C2DSize(0, 0));
    // The thumb's parts beyond its centre (3 rows after, 2 before) around a track of no length.
    EXPECT_EQ(slider->GetSliderGraphics().GetSize(), C2DSize(16, 5));
}

// Each row: the attributes besides the pictures, and what the meter gets from them.
TEST_F(UISliderElementsTest, LinearMeterAttributesReachTheWidgetAndItsGraphics) {
    const struct {
        const char* attributes;
        bool horizontal;
        C2DSize size;
        bool mouseSensitive;
    } cases[] = {
        {"", false, {16, 55}, false},
        {R"(orientation="horizontal" margin_before="8" margin_after="8")", true, {10, 50}, false},
        {R"(thumb_v_center="0" width="30")", false, {30, 55}, false},
        {R"(mouse_sensitive="true")", false, {16, 55}, true},
        {R"(mouse_sensitive="TRUE")", false, {16, 55}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string(R"(<PARAM id="level" max="1"/><IMAGE_PARAM_LINEAR_METER param_id="level" )") +
                         kSliderPictures + " " + test.attributes + "/>"));
        auto* meter = Last<CGUIImageParamLinearMeter>();
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->GetMeterGraphics().IsHorizontal(), test.horizontal);
        EXPECT_EQ(meter->GetMeterGraphics().GetSize(), test.size);
        EXPECT_EQ(LastCell()->GetFixedSize(), test.size);
        EXPECT_EQ(meter->IsMouseSensitive(), test.mouseSensitive);
        EXPECT_EQ(meter->GetParamViewer().GetParam(), Model().GetObjects()->FindReadOnlyParam("level"));
        EXPECT_EQ(meter->GetMeterGraphics().GetTrackCatalog().GetCount(), 2);
        EXPECT_EQ(meter->GetMeterGraphics().GetThumbCatalog().GetImageSize(1), C2DSize(16, 6));
    }
}

// Light mode off, or "system_widget" exactly "true", puts either widget into a native window of its
// own: an adapter's cell, no light child.
TEST_F(UISliderElementsTest, LightModeOffOrSystemWidgetGivesANativeWindow) {
    const struct {
        bool lightMode;
        const char* element;
        const char* extra;
        bool native;
    } cases[] = {
        {true, "IMAGE_PARAM_SLIDER", "", false},
        {false, "IMAGE_PARAM_SLIDER", "", true},
        {true, "IMAGE_PARAM_SLIDER", R"(system_widget="true")", true},
        {true, "IMAGE_PARAM_LINEAR_METER", R"(system_widget="True")", false},
        {false, "IMAGE_PARAM_LINEAR_METER", "", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.element) + (test.lightMode ? " light " : " not light ") + test.extra);
        // The widget closed last went with the previous skin.
        Orvik::SkinEngine::CSkinUIElementsHandler::CHandlerState root = reader->GetRootState();
        root.lastClosedNative = nullptr;
        root.lastClosedLight = nullptr;
        root.lightMode = test.lightMode;
        reader->SetRootState(root);
        ASSERT_TRUE(Load(std::string(R"(<PARAM id="gain"/><)") + test.element + R"( param_id="gain" )" +
                         kSliderPictures + " " + test.extra + "/>"));
        auto* cell = rootCell.GetInsertPosition();
        EXPECT_EQ(dynamic_cast<GUI::CWidgetLayoutCell*>(cell) != nullptr, test.native);
        EXPECT_EQ(dynamic_cast<GUI::CLightWidgetLayoutCell*>(cell) != nullptr, !test.native);
        EXPECT_EQ(Last<GUI::ILightWidget>() == nullptr, test.native);
    }
}

// Each gesture on a loaded slider is one capture of the whole skin: a click on the track, a drag of
// the thumb, a wheel notch, an arrow key.
TEST_F(UISliderElementsTest, EachSliderGestureIsOneCaptureOfTheSkin) {
    using SkinWidgetsTest::CPadKeyEvent;
    using SkinWidgetsTest::CPadMouseEvent;
    using SkinWidgetsTest::CPadWheelEvent;
    const struct {
        const char* name;
        std::function<void(CSkinLinearParamSlider&)> gesture;
    } cases[] = {
        {"track click",
         [](CSkinLinearParamSlider& slider) {
             slider.GetUserMouseTarget().OnLeftButtonDown(CPadMouseEvent({8, 10}));
             slider.GetUserMouseTarget().OnMouseDrag(CPadMouseEvent({8, 12}));
             slider.GetUserMouseTarget().OnLeftButtonUp(CPadMouseEvent({8, 12}));
         }},
        {"thumb drag",
         [](CSkinLinearParamSlider& slider) {
             slider.GetUserMouseTarget().OnLeftButtonDown(CPadMouseEvent({1, 28}));
             slider.GetUserMouseTarget().OnMouseDrag(CPadMouseEvent({1, 10}));
             slider.GetUserMouseTarget().OnLeftButtonUp(CPadMouseEvent({1, 10}));
         }},
        {"wheel",
         [](CSkinLinearParamSlider& slider) { slider.GetUserMouseTarget().OnMouseWheel(CPadWheelEvent(2, {})); }},
        {"arrow key",
         [](CSkinLinearParamSlider& slider) {
             slider.GetUserKeyboardTarget().OnKeyDown(CPadKeyEvent::Key(GUI::kKeyDown, 3));
             slider.GetUserKeyboardTarget().OnKeyUp(CPadKeyEvent::Key(GUI::kKeyDown));
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CSkinLinearParamSlider* slider = LoadSlider("");
        ASSERT_NE(slider, nullptr);
        OrvikTest::CEventCounter begins(data.GetBeginCaptureEvent());
        OrvikTest::CEventCounter ends(data.GetEndCaptureEvent());
        const float before = ParamValue("gain");
        test.gesture(*slider);
        EXPECT_NE(ParamValue("gain"), before) << "the gesture moved the param";
        EXPECT_EQ(begins.count, 1);
        EXPECT_EQ(ends.count, 1);
        EXPECT_FALSE(data.IsCapturing());
    }
}

// Pictures of one pixel, and margins longer than the track, load and give a slider that a click
// sets to 0.
TEST_F(UISliderElementsTest, TinyPicturesAndMarginsPastTheTrackLoad) {
    WritePicture("dot.png", 1, 1);
    CSkinLinearParamSlider* slider = nullptr;
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="1" default="0.5"/><IMAGE_PARAM_SLIDER param_id="gain" image="dot.png"
image_selected="dot.png" thumb_image="dot.png" margin_before="9999999" margin_after="9999999"/>)"));
    slider = Last<CSkinLinearParamSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetSliderGraphics().GetSize(), C2DSize(1, 1));
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="1" default="0.5"/><IMAGE_PARAM_SLIDER param_id="gain" )" +
                     std::string(kSliderPictures) + R"( margin_before="40" margin_after="40"/>)"));
    slider = Last<CSkinLinearParamSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMouseControl().GetPixelRange(), -30.0f);
    slider->GetUserMouseTarget().OnLeftButtonDown(SkinWidgetsTest::CPadMouseEvent({8, 10}));
    slider->GetUserMouseTarget().OnLeftButtonUp(SkinWidgetsTest::CPadMouseEvent({8, 10}));
    EXPECT_EQ(ParamValue("gain"), 0.0f);
}

} // namespace
