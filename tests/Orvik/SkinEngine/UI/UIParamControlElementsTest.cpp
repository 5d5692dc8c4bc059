// Tests of the param control elements of the skin UI reader: the knob, the image meter, the param
// buttons, the toggle switches and the param menu buttons as their attributes configure them (frames
// and positions, drag distance and direction, strip direction, the catalog entry of each state
// picture, loop, sizes, value format, mouse sensitivity, bindings, own windows), read through real
// skins over generated strip pictures whose frames tell their strip and number by colour.
#include "Orvik/DataModel/GUIWidgets/ImageParamButton.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamMeter.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamToggleSwitch.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamToggleSwitch.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/GUIWidgets/FilmStripFixtures.h"
#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/Graphics/ImageFileWriters.h"
#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIParamControlElementsTestScope {

using namespace Orvik;
using Core::C2DSize;
using DataModel::GUIWidgets::CGUIImageParamButton;
using DataModel::GUIWidgets::CGUIImageParamDropDownList;
using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using DataModel::GUIWidgets::CGUIImageParamToggleSwitch;
using DataModel::GUIWidgets::CGUIInvisibleParamButton;
using DataModel::GUIWidgets::CGUIInvisibleParamDropDownList;
using DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;
using FilmStripTest::SShownFrame;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;

// Writes a strip picture of numbered frames (see FilmStripTest::FrameColour) as a PNG file.
void WriteStripPng(const std::string& path, int strip, int frames, int frameWidth, int frameHeight,
                   bool horizontal = false) {
    const Platform::Desktop::SImage pixels =
        FilmStripTest::MakeStripPixels(strip, frames, frameWidth, frameHeight, horizontal);
    // The desktop's pixels are blue, green, red, alpha; the file's red, green, blue, alpha.
    std::vector<std::uint8_t> rgba;
    for (std::size_t at = 0; at < pixels.pixels.size(); at += 4)
        rgba.insert(rgba.end(),
                    {pixels.pixels[at + 2], pixels.pixels[at + 1], pixels.pixels[at], pixels.pixels[at + 3]});
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(path, pixels.width, pixels.height, rgba));
}

// Writes a strip of solid frames stacked top to bottom, one colour each (red, green, blue bytes),
// for pictures a person looks at.
void WriteColourStripPng(const std::string& path, const std::vector<COLORREF>& colours, int frameSide) {
    std::vector<std::uint8_t> rgba;
    for (const COLORREF colour : colours)
        for (int pixel = 0; pixel < frameSide * frameSide; ++pixel)
            rgba.insert(rgba.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255});
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(path, frameSide, frameSide * static_cast<int>(colours.size()), rgba));
}

// A float param "p" over 0 .. 1, holding `value`, and the element after it.
std::string WithParam(const std::string& element, float value = 0.0f) {
    return R"(<PARAM id="p" max="1" default=")" + std::to_string(value) + "\"/>" + element;
}

class UIParamControlElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {
protected:
    UIParamControlElementsTest() {
        // Strip 1: three 10 x 10 frames stacked; strip 2: the same side by side.
        WriteStripPng(folder.File("knob.png"), 1, 3, 10, 10);
        WriteStripPng(folder.File("wide.png"), 2, 3, 10, 10, true);
        // One strip per state picture, numbered so that the strip drawn tells the attribute read.
        const char* const names[] = {"s_image.png", "s_disabled.png", "s_hover.png", "s_focus.png", "s_pushed.png"};
        for (int strip = 0; strip < 5; ++strip)
            WriteStripPng(folder.File(names[strip]), strip + 1, 2, 6, 6);
    }

    // Both passes over a new skin. The widget closed last belonged to the skin taken apart: a native
    // one must not be the one the next window is placed above.
    bool Load(const std::string& body) {
        Orvik::SkinEngine::CSkinUIElementsHandler::CHandlerState root = reader->GetRootState();
        root.lastClosedNative = nullptr;
        root.lastClosedLight = nullptr;
        reader->SetRootState(root);
        return CUIWidgetElementFixture::Load(body);
    }
    // The strip and frame the picture draws at (x, y).
    static SShownFrame Shown(Graphics::I2DGraphics& picture, int x = 1, int y = 1) {
        return FilmStripTest::FrameShown(picture, x, y);
    }
    // The adapter of the skin's last native widget, when it hosts a widget of that class.
    template <class Widget> Widget* LastHosted() {
        if (data.GetNativeWidgets().empty())
            return nullptr;
        auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(data.GetNativeWidgets().back());
        return adapter != nullptr ? dynamic_cast<Widget*>(adapter->GetRootLightWidget()) : nullptr;
    }
};

// The frames count quantises the knob's param, a "positions_count" wins over it, and a count below 1
// shows the whole picture as one frame and leaves the positions as they were (two, the knob's own).
TEST_F(UIParamControlElementsTest, KnobFramesAndPositionsFollowImagesCountAndPositionsCount) {
    struct SCase {
        const char* attributes;
        int frames;
        int positions;
        C2DSize size;
    };
    const SCase cases[] = {
        {"", 2, 2, {10, 15}},
        {R"(images_count="3")", 3, 3, {10, 10}},
        {R"(images_count="three")", 2, 2, {10, 15}},
        {R"(images_count="3" positions_count="5")", 3, 5, {10, 10}},
        {R"(images_count="1")", 1, 1, {10, 30}},
        {R"(images_count="0")", 1, 2, {10, 30}},
        {R"(images_count="-5")", 1, 2, {10, 30}},
        {R"(images_count="7")", 7, 7, {10, 4}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(
            WithParam(std::string(R"(<IMAGE_PARAM_KNOB param_id="p" image="knob.png" )") + test.attributes + "/>")));
        EXPECT_TRUE(MessagesWith("W ").empty() && MessagesWith("E ").empty());
        auto* knob = Last<CGUIImageParamKnob>();
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->GetKnobGraphics().GetFramesCount(), test.frames);
        EXPECT_EQ(knob->GetParamControl().GetPositionsCount(), test.positions);
        EXPECT_EQ(knob->GetKnobGraphics().GetSize(), test.size);
        ASSERT_NE(LastCell(), nullptr);
        EXPECT_EQ(LastCell()->GetFixedSize(), test.size) << "the cell takes one frame";
        EXPECT_FALSE(LastCell()->IsAutoWidth() || LastCell()->IsAutoHeight());
    }
}

// A frames count below 1 on any film-strip element: the whole strip is drawn from its top, whatever
// the param's position, so its first frame shows at the top and its last at the bottom.
TEST_F(UIParamControlElementsTest, ImagesCountBelowOneDrawsTheWholePictureAsOneFrame) {
    const char* const elements[] = {"IMAGE_PARAM_KNOB", "IMAGE_PARAM_BUTTON", "IMAGE_PARAM_METER"};
    for (const char* element : elements)
        for (const char* count : {"0", "-5"}) {
            SCOPED_TRACE(std::string(element) + " " + count);
            ASSERT_TRUE(Load(WithParam(std::string("<") + element + R"( param_id="p" image="knob.png" images_count=")" +
                                           count + "\"/>",
                                       1.0f)));
            EXPECT_TRUE(MessagesWith("W ").empty() && MessagesWith("E ").empty()) << "nothing to report";
            GUI::ILightWidget* widget = Last<GUI::ILightWidget>();
            ASSERT_NE(widget, nullptr);
            Graphics::I2DGraphics& picture = *widget->GetGraphics();
            EXPECT_EQ(picture.GetSize(), C2DSize(10, 30));
            EXPECT_EQ(Shown(picture, 5, 5), (SShownFrame{1, 0}));
            EXPECT_EQ(Shown(picture, 5, 25), (SShownFrame{1, 2}));
        }
}

// Positions between the frames' halves: 3 frames give frame 0 below 0.25, frame 2 from 0.75 on.
TEST_F(UIParamControlElementsTest, KnobDrawsTheFrameOfItsParamsPosition) {
    ASSERT_TRUE(Load(WithParam(R"(<IMAGE_PARAM_KNOB param_id="p" image="knob.png" images_count="3"/>)")));
    auto* knob = Last<CGUIImageParamKnob>();
    ASSERT_NE(knob, nullptr);
    SkinEngine::IParam* param = Model().GetObjects()->FindParam("p");
    ASSERT_EQ(knob->GetParamControl().GetParam(), param);
    for (const auto& [value, frame] : std::vector<std::pair<float, int>>{{0.0f, 0}, {0.5f, 1}, {1.0f, 2}}) {
        SCOPED_TRACE(value);
        param->SetValue(value);
        EXPECT_EQ(Shown(*knob->GetGraphics(), 5, 5), (SShownFrame{1, frame}));
    }
}

TEST_F(UIParamControlElementsTest, KnobPixelRangeAndDragDirection) {
    struct SCase {
        const char* attributes;
        float pixelRange;
        bool horizontal;
    };
    const SCase cases[] = {
        {"", 60.0f, false},
        {R"(pixel_range="-1")", 60.0f, false},
        {R"(pixel_range="0")", 0.0f, false},
        {R"(pixel_range="250" orientation="horizontal")", 250.0f, true},
        {R"(pixel_range="wide" orientation="Horizontal")", 60.0f, false},
        {R"(orientation="vertical")", 60.0f, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(
            WithParam(std::string(R"(<IMAGE_PARAM_KNOB param_id="p" image="knob.png" )") + test.attributes + "/>")));
        auto* knob = Last<CGUIImageParamKnob>();
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->GetMouseControl().GetPixelRange(), test.pixelRange);
        EXPECT_EQ(knob->GetKeyboardControl().GetStepsPerRange(), test.pixelRange);
        EXPECT_EQ(knob->GetMouseControl().IsHorizontal(), test.horizontal);
    }
}

// Exactly "horizontal" lays the frames side by side: a strip three frames wide gives one square
// frame; read as stacked, the same picture is cut into three slices of a third of its height.
TEST_F(UIParamControlElementsTest, ImageOrientationLaysTheFramesSideBySideOnlyWhenExactlyHorizontal) {
    const char* const elements[] = {"IMAGE_PARAM_KNOB", "IMAGE_PARAM_BUTTON", "IMAGE_PARAM_METER"};
    for (const char* element : elements)
        for (const auto& [orientation, size] : std::vector<std::pair<const char*, C2DSize>>{
                 {"horizontal", {10, 10}}, {"Horizontal", {30, 3}}, {"vertical", {30, 3}}}) {
            SCOPED_TRACE(std::string(element) + " " + orientation);
            ASSERT_TRUE(Load(WithParam(std::string("<") + element +
                                           R"( param_id="p" image="wide.png" images_count="3" image_orientation=")" +
                                           orientation + "\"/>",
                                       1.0f)));
            GUI::ILightWidget* widget = Last<GUI::ILightWidget>();
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->GetGraphics()->GetSize(), size);
            if (size.width == 10) {
                EXPECT_EQ(Shown(*widget->GetGraphics(), 5, 5), (SShownFrame{2, 2})) << "position 1: the last frame";
            }
        }
}

// Each state attribute fills its own catalog entry: the strip drawn in each widget state is the
// one that attribute named. (The hover and focus pictures need a host: the skin window tests.)
TEST_F(UIParamControlElementsTest, StatePicturesGoToTheirStatesCatalogEntries) {
    const std::string pictures = R"( image="s_image.png" image_disabled="s_disabled.png" image_hover="s_hover.png")"
                                 R"( image_focus="s_focus.png" image_pushed="s_pushed.png")";
    struct SState {
        bool enabled;
        bool pushed;
        int strip;
    };
    const SState states[] = {{true, false, 1}, {false, false, 2}, {true, true, 5}, {false, true, 2}};
    const auto check = [&](GUI::ILightWidget& widget, DataModel::GUIWidgets::CPushableWidgetState& state) {
        for (const SState& test : states) {
            SCOPED_TRACE(test.strip);
            widget.SetEnabled(test.enabled);
            state.SetPushed(test.pushed);
            EXPECT_EQ(Shown(*widget.GetGraphics()).strip, test.strip);
        }
    };
    for (const char* element : {"IMAGE_PARAM_KNOB", "IMAGE_PARAM_BUTTON"}) {
        SCOPED_TRACE(element);
        ASSERT_TRUE(Load(WithParam(std::string("<") + element + " param_id=\"p\"" + pictures + "/>")));
        auto* widget = Last<GUI::CLightWidget>();
        ASSERT_NE(widget, nullptr);
        auto* knob = dynamic_cast<CGUIImageParamKnob*>(widget);
        auto* button = dynamic_cast<CGUIImageParamButton*>(widget);
        ASSERT_TRUE(knob != nullptr || button != nullptr);
        check(*widget, knob != nullptr ? knob->GetPushableState() : button->GetPushableState());
    }
    for (const char* element : {"IMAGE_PARAM_TOGGLE_SWITCH", "IMAGE_PARAM_MENU_BUTTON"}) {
        SCOPED_TRACE(element);
        ASSERT_TRUE(Load(WithParam(std::string("<") + element + " param_id=\"p\"" + pictures + "/>")));
        auto* toggle = Last<CGUIImageParamToggleSwitch>();
        auto* menu = Last<CGUIImageParamDropDownList>();
        ASSERT_TRUE(toggle != nullptr || menu != nullptr);
        if (toggle != nullptr)
            check(*toggle, toggle->GetPushableState());
        else
            check(*menu, menu->GetPushableState());
    }
    // The meter has two: enabled and disabled.
    ASSERT_TRUE(Load(WithParam(R"(<IMAGE_PARAM_METER param_id="p")" + pictures + "/>")));
    auto* meter = Last<CGUIImageParamMeter>();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(Shown(*meter->GetGraphics()).strip, 1);
    meter->SetEnabled(false);
    EXPECT_EQ(Shown(*meter->GetGraphics()).strip, 2);
}

// With only "image", a switch shows it in every state; a file named like it with "_pushed" before
// the extension becomes the pushed picture.
TEST_F(UIParamControlElementsTest, ToggleSwitchTakesAPushedSiblingFileForItsPushedState) {
    WriteStripPng(folder.File("switch.png"), 7, 1, 8, 5);
    ASSERT_TRUE(Load(WithParam(R"(<IMAGE_PARAM_TOGGLE_SWITCH param_id="p" image="switch.png"/>)")));
    auto* toggle = Last<CGUIImageParamToggleSwitch>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(LastCell()->GetFixedSize(), C2DSize(8, 5));
    toggle->SetEnabled(false);
    EXPECT_EQ(Shown(*toggle->GetGraphics()).strip, 7);
    toggle->SetEnabled(true);
    toggle->GetPushableState().SetPushed(true);
    EXPECT_EQ(Shown(*toggle->GetGraphics()).strip, 7);

    // The parser remembers which files exist for as long as a skin window's load.
    WriteStripPng(folder.File("switch_pushed.png"), 9, 1, 8, 5);
    parser.ClearFileExistsCache();
    ASSERT_TRUE(Load(WithParam(R"(<IMAGE_PARAM_TOGGLE_SWITCH param_id="p" image="switch.png"/>)")));
    toggle = Last<CGUIImageParamToggleSwitch>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(Shown(*toggle->GetGraphics()).strip, 7);
    toggle->GetPushableState().SetPushed(true);
    EXPECT_EQ(Shown(*toggle->GetGraphics()).strip, 9);
}

TEST_F(UIParamControlElementsTest, ParamButtonsLoopUnlessExactlyFalse) {
    for (const char* element : {"IMAGE_PARAM_BUTTON", "INVISIBLE_PARAM_BUTTON"})
        for (const auto& [attribute, loop] : std::vector<std::pair<const char*, bool>>{
                 {"", true}, {R"(loop="false")", false}, {R"(loop="False")", true}, {R"(loop="true")", true}}) {
            SCOPED_TRACE(std::string(element) + " " + attribute);
            ASSERT_TRUE(Load(WithParam(std::string("<") + element + " param_id=\"p\" " + attribute + "/>")));
            auto* image = Last<CGUIImageParamButton>();
            auto* invisible = Last<CGUIInvisibleParamButton>();
            ASSERT_TRUE(image != nullptr || invisible != nullptr);
            EXPECT_EQ((image != nullptr ? image->GetButtonControl() : invisible->GetButtonControl()).IsLoop(), loop);
        }
}

// The invisible controls take "width" x "height"; a dimension not given is 0 and left to the layout.
TEST_F(UIParamControlElementsTest, InvisibleControlsAreSizedByWidthAndHeightElseAutomatic) {
    struct SCase {
        const char* attributes;
        C2DSize size;
        bool autoWidth, autoHeight;
    };
    const SCase cases[] = {
        {"", {0, 0}, true, true},
        {R"(width="40")", {40, 0}, false, true},
        {R"(width="40" height="25")", {40, 25}, false, false},
        {R"(height="x")", {0, 0}, true, true},
        {R"(width="-5" height="99999999")", {0, 8192}, false, false},
    };
    for (const char* element :
         {"INVISIBLE_PARAM_BUTTON", "INVISIBLE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_MENU_BUTTON"})
        for (const SCase& test : cases) {
            SCOPED_TRACE(std::string(element) + " " + test.attributes);
            rootCell.SetLayoutEnabled(false);
            ASSERT_TRUE(Load(WithParam(std::string("<") + element + " param_id=\"p\" " + test.attributes + "/>")));
            ASSERT_NE(LastCell(), nullptr);
            EXPECT_EQ(LastCell()->GetFixedSize(), test.size);
            EXPECT_EQ(LastCell()->IsAutoWidth(), test.autoWidth);
            EXPECT_EQ(LastCell()->IsAutoHeight(), test.autoHeight);
            EXPECT_TRUE(Last<GUI::ILightWidget>()->IsMouseSensitive());
        }
}

// The meter's frames quantise its viewer as the knob's do, its own "positions_count" wins, and it
// shows the param read-only.
TEST_F(UIParamControlElementsTest, MeterFramesAndPositionsAndItsReadOnlyBinding) {
    ASSERT_TRUE(Load(WithParam(R"(<IMAGE_PARAM_METER param_id="p" image="knob.png" images_count="3"/>)", 0.8f)));
    auto* meter = Last<CGUIImageParamMeter>();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetParamViewer().GetParam(), Model().GetObjects()->FindReadOnlyParam("p"));
    EXPECT_EQ(meter->GetMeterGraphics().GetFramesCount(), 3);
    EXPECT_EQ(meter->GetParamViewer().GetPositionsCount(), 3);
    EXPECT_EQ(Shown(*meter->GetGraphics(), 5, 5), (SShownFrame{1, 2}));
    EXPECT_EQ(LastCell()->GetFixedSize(), C2DSize(10, 10));

    ASSERT_TRUE(
        Load(WithParam(R"(<IMAGE_PARAM_METER param_id="p" image="knob.png" images_count="3" positions_count="6"/>)")));
    EXPECT_EQ(Last<CGUIImageParamMeter>()->GetParamViewer().GetPositionsCount(), 6);
}

// Every element binds "param_id", takes the mouse by its own default (a meter none) which exactly
// "true" or "false" overrides, and lives in a window of its own with "system_widget" exactly "true"
// or when the skin's light mode is off.
TEST_F(UIParamControlElementsTest, EveryElementBindsItsParamAndIsPlacedLightOrInItsOwnWindow) {
    SkinEngine::IParam* param = nullptr;
    struct SElement {
        const char* name;
        bool mouseSensitive;
        std::function<bool(GUI::ILightWidget*)> bound; // the widget is of the class and bound to "p"
    };
    const auto writable = [&param](auto* widget) {
        return widget != nullptr && widget->GetParamControl().GetParam() == param;
    };
    const SElement elements[] = {
        {"IMAGE_PARAM_KNOB", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIImageParamKnob*>(w)); }},
        {"IMAGE_PARAM_BUTTON", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIImageParamButton*>(w)); }},
        {"INVISIBLE_PARAM_BUTTON", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIInvisibleParamButton*>(w)); }},
        {"IMAGE_PARAM_TOGGLE_SWITCH", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIImageParamToggleSwitch*>(w)); }},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIInvisibleParamToggleSwitch*>(w)); }},
        {"IMAGE_PARAM_MENU_BUTTON", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIImageParamDropDownList*>(w)); }},
        {"INVISIBLE_PARAM_MENU_BUTTON", true,
         [&](GUI::ILightWidget* w) { return writable(dynamic_cast<CGUIInvisibleParamDropDownList*>(w)); }},
        {"IMAGE_PARAM_METER", false,
         [&](GUI::ILightWidget* w) {
             auto* meter = dynamic_cast<CGUIImageParamMeter*>(w);
             return meter != nullptr && meter->GetParamViewer().GetParam() == param;
         }},
    };
    for (const SElement& element : elements) {
        SCOPED_TRACE(element.name);
        const std::string body = std::string("<") + element.name + R"( param_id="p" image="knob.png")";
        ASSERT_TRUE(Load(WithParam(body + "/>")));
        param = Model().GetObjects()->FindParam("p");
        EXPECT_TRUE(element.bound(Last<GUI::ILightWidget>()));
        EXPECT_EQ(Last<GUI::ILightWidget>()->IsMouseSensitive(), element.mouseSensitive);
        EXPECT_TRUE(data.GetNativeWidgets().empty());

        ASSERT_TRUE(
            Load(WithParam(body + R"( mouse_sensitive=")" + (element.mouseSensitive ? "false" : "true") + "\"/>")));
        EXPECT_EQ(Last<GUI::ILightWidget>()->IsMouseSensitive(), !element.mouseSensitive);

        ASSERT_TRUE(Load(WithParam(body + R"( system_widget="true"/>)")));
        param = Model().GetObjects()->FindParam("p");
        EXPECT_EQ(Last<GUI::ILightWidget>(), nullptr);
        EXPECT_TRUE(element.bound(LastHosted<GUI::ILightWidget>())) << "hosted by an adapter of its own";

        reader->GetWritableRootState().lightMode = false;
        ASSERT_TRUE(Load(WithParam(body + "/>")));
        reader->GetWritableRootState().lightMode = true;
        param = Model().GetObjects()->FindParam("p");
        EXPECT_TRUE(element.bound(LastHosted<GUI::ILightWidget>()));
        EXPECT_EQ(LastHosted<GUI::ILightWidget>()->IsMouseSensitive(), element.mouseSensitive);
    }
}

// Without "param_id" the widget stays on the placeholder param and the skin reads on; the link phase
// reports the binding that found nothing.
TEST_F(UIParamControlElementsTest, AControlWithoutParamIdStaysOnThePlaceholder) {
    EXPECT_FALSE(Load(R"(<IMAGE_PARAM_KNOB image="knob.png"/><IMAGE_PARAM_METER image="knob.png"/>)"));
    ASSERT_NE(First<CGUIImageParamKnob>(), nullptr);
    ASSERT_NE(First<CGUIImageParamMeter>(), nullptr);
    EXPECT_EQ(First<CGUIImageParamKnob>()->GetParamControl().GetParam(), Model().GetNotFoundParam());
    EXPECT_EQ(First<CGUIImageParamMeter>()->GetParamViewer().GetParam(), Model().GetNotFoundParam());
}

// A skin window in a visible top-level window, loading skins over the same generated strips; the
// user's gestures are injected through the desktop and menus answered by a scripted responder.
class UIParamControlElementsHostedTest : public GUITest::CGUIWindowTest {
protected:
    UIParamControlElementsHostedTest()
        : parent(GUI::WidgetFromHandle(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200}))) {
        Platform::Desktop::ResetInput();
        m_previousResponder = Platform::Desktop::SetModalResponder(responder);
        Platform::Desktop::ClearModalRequests();
        window.SetShowReport(false);
        WriteStripPng(folder.File("knob.png"), 1, 3, 20, 20);
        const char* const names[] = {"s_image.png", "s_disabled.png", "s_hover.png", "s_focus.png", "s_pushed.png"};
        for (int strip = 0; strip < 5; ++strip)
            WriteStripPng(folder.File(names[strip]), strip + 1, 2, 20, 20);
    }
    ~UIParamControlElementsHostedTest() override {
        window.DestroyHandle();
        Platform::Desktop::SetModalResponder(m_previousResponder);
        Platform::Desktop::ResetInput();
    }

    // Loads a skin of that body into the window, as its host does.
    bool Load(const std::string& body) {
        const std::string path = folder.File("skin.xml");
        std::ofstream(path) << R"(<SKIN background_color="#000000" width="200" height="80">)" << body << "</SKIN>";
        window.DestroyHandle();
        const bool loaded = window.PreParseSkin(path.c_str()) != nullptr && window.LoadSkin(parent, path.c_str());
        Platform::Desktop::PumpUntilIdle();
        return loaded;
    }
    // The first of the skin's light widgets of that class, null when there is none.
    template <class Widget> Widget* Find(int skip = 0) {
        auto* skinData = dynamic_cast<SkinEngine::CGUISkinData*>(window.GetSkinData());
        for (GUI::ILightWidget* widget : skinData->GetLightWidgets())
            if (auto* found = dynamic_cast<Widget*>(widget); found != nullptr && skip-- == 0)
                return found;
        return nullptr;
    }
    SkinEngine::IParam* Param(const char* id) { return window.GetSkinData()->GetModel()->GetObjects()->FindParam(id); }

    // The window that hosts the widget, and the client point of a point of the widget there.
    static HWND HostOf(GUI::ILightWidget& widget) { return widget.GetHostWidget()->GetHandle(); }
    static POINT ClientPoint(GUI::ILightWidget& widget, Core::C2DPoint point) {
        const Core::C2DPoint corner = widget.GetPositionInWindow();
        return {corner.x + point.x, corner.y + point.y};
    }
    static void MoveOver(GUI::ILightWidget& widget, Core::C2DPoint point = {10, 10}) {
        GUITest::MoveMouseAndPump(HostOf(widget), ClientPoint(widget, point));
    }
    static void Click(GUI::ILightWidget& widget) {
        MoveOver(widget);
        GUITest::PressAndPump();
        GUITest::ReleaseAndPump();
    }

    OrvikTest::CTemporaryFolder folder;
    GUI::IWidget* parent;
    SkinEngine::CGUISkinWindow window;
    std::shared_ptr<Platform::Desktop::CScriptedResponder> responder =
        std::make_shared<Platform::Desktop::CScriptedResponder>();

private:
    std::shared_ptr<Platform::Desktop::IModalResponder> m_previousResponder;
};

// Three knobs over one strip of three frames (red, green, blue), at positions 0, 0.5 and 1: the user
// sees the three frames side by side.
TEST_F(UIParamControlElementsHostedTest, KnobsAtTheirPositionsShowTheirFrames) {
    const std::vector<COLORREF> frames = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    WriteColourStripPng(folder.File("rgb.png"), frames, 20);
    ASSERT_TRUE(Load(R"(<PARAM id="a" max="1" default="0"/><PARAM id="b" max="1" default="0.5"/>)"
                     R"(<PARAM id="c" max="1" default="1"/><ROW spacing="10">)"
                     R"(<IMAGE_PARAM_KNOB param_id="a" image="rgb.png" images_count="3"/>)"
                     R"(<IMAGE_PARAM_KNOB param_id="b" image="rgb.png" images_count="3"/>)"
                     R"(<IMAGE_PARAM_KNOB param_id="c" image="rgb.png" images_count="3"/></ROW>)"));
    const std::optional<Platform::Desktop::SImage> whole = Platform::Desktop::CaptureWindow(window.GetHandle());
    ASSERT_TRUE(whole.has_value());
    if (const char* png = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*whole, std::string(png) + "/skin-knobs-at-0-half-1.png");
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        CGUIImageParamKnob* knob = Find<CGUIImageParamKnob>(frame);
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->GetSize(), C2DSize(20, 20));
        const std::optional<Platform::Desktop::SImage> host = Platform::Desktop::CaptureWindow(HostOf(*knob));
        ASSERT_TRUE(host.has_value());
        for (const Core::C2DPoint probe : {Core::C2DPoint{0, 0}, Core::C2DPoint{10, 10}, Core::C2DPoint{19, 19}}) {
            const POINT at = ClientPoint(*knob, probe);
            EXPECT_EQ(host->At(at.x, at.y), frames[frame]) << probe.x << ", " << probe.y;
        }
        // Just outside the knob, the skin's black background.
        for (const Core::C2DPoint probe : {Core::C2DPoint{-1, 10}, Core::C2DPoint{20, 10}, Core::C2DPoint{10, 20}}) {
            const POINT at = ClientPoint(*knob, probe);
            EXPECT_EQ(host->At(at.x, at.y), RGB(0, 0, 0)) << probe.x << ", " << probe.y;
        }
    }
}

// The hover picture while the mouse is over the knob, the focus picture once it has left (the knob
// took the keyboard focus under the mouse), the pushed one while a drag runs.
TEST_F(UIParamControlElementsHostedTest, KnobShowsItsHoverFocusAndPushedPictures) {
    ASSERT_TRUE(Load(R"(<PARAM id="a" max="1"/><ROW><IMAGE_PARAM_KNOB param_id="a" image="s_image.png")"
                     R"( image_disabled="s_disabled.png" image_hover="s_hover.png" image_focus="s_focus.png")"
                     R"( image_pushed="s_pushed.png"/><IMAGE image="knob.png"/></ROW>)"));
    CGUIImageParamKnob* knob = Find<CGUIImageParamKnob>();
    ASSERT_NE(knob, nullptr);
    const auto strip = [&] { return FilmStripTest::FrameShown(*knob->GetGraphics(), 5, 5).strip; };
    EXPECT_EQ(strip(), 1);
    MoveOver(*knob);
    EXPECT_EQ(strip(), 3);
    GUITest::PressAndPump();
    EXPECT_EQ(strip(), 5);
    GUITest::ReleaseAndPump();
    MoveOver(*knob, {30, 10}); // over the picture beside it
    EXPECT_EQ(strip(), 4);
}

// Whatever the gesture, the skin sees one begin and one end of its capture. The knob's three frames
// quantise it: each of its steps is half its range.
TEST_F(UIParamControlElementsHostedTest, EveryGestureIsOneCaptureOfTheSkin) {
    ASSERT_TRUE(
        Load(R"(<PARAM id="k" max="1"/><PARAM id="b" max="1"/><PARAM id="t" max="1"/>)"
             R"(<PARAM id="m" max="30" unit="dB"/><PARAM id="n" max="1"/><ROW>)"
             R"(<IMAGE_PARAM_KNOB param_id="k" image="knob.png" images_count="3"/>)"
             R"(<IMAGE_PARAM_BUTTON param_id="b" image="knob.png"/>)"
             R"(<IMAGE_PARAM_TOGGLE_SWITCH param_id="t" image="s_image.png"/>)"
             R"(<IMAGE_PARAM_MENU_BUTTON param_id="m" image="s_image.png" positions_count="4")"
             R"( value_format=".1" content="{value} {unit}"/>)"
             R"(<INVISIBLE_PARAM_MENU_BUTTON param_id="n" width="20" height="20" positions_count="3"/></ROW>)"));
    auto* knob = Find<CGUIImageParamKnob>();
    auto* button = Find<CGUIImageParamButton>();
    auto* toggle = Find<CGUIImageParamToggleSwitch>();
    auto* menu = Find<CGUIImageParamDropDownList>();
    auto* invisibleMenu = Find<CGUIInvisibleParamDropDownList>();
    ASSERT_TRUE(knob != nullptr && button != nullptr && toggle != nullptr && menu != nullptr &&
                invisibleMenu != nullptr);
    OrvikTest::CEventCounter begins(window.GetSkinData()->GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(window.GetSkinData()->GetEndCaptureEvent());

    struct SGesture {
        const char* name;
        std::function<void()> act;
        const char* param;
        float value; // afterwards
    };
    const SGesture gestures[] = {
        {"knob drag",
         [&] {
             MoveOver(*knob, {10, 15});
             GUITest::PressAndPump();
             MoveOver(*knob, {10, 15 - 30});
             GUITest::ReleaseAndPump();
         },
         "k", 0.5f},
        {"knob wheel step",
         [&] {
             MoveOver(*knob);
             Platform::Desktop::TurnWheel(WHEEL_DELTA);
             Platform::Desktop::PumpUntilIdle();
         },
         "k", 1.0f},
        {"knob arrow key",
         [&] {
             Platform::Desktop::PressKey(VK_DOWN);
             GUITest::PumpTranslatedMessages();
         },
         "k", 0.5f},
        {"button click", [&] { Click(*button); }, "b", 1.0f},
        {"toggle press and release", [&] { Click(*toggle); }, "t", 0.0f},
        {"menu choice",
         [&] {
             responder->QueueMenu(std::vector<UINT>{2});
             Click(*menu);
         },
         "m", 20.0f},
        {"invisible menu choice",
         [&] {
             responder->QueueMenu(std::vector<UINT>{1});
             Click(*invisibleMenu);
         },
         "n", 0.5f},
    };
    for (const SGesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        begins.count = ends.count = 0;
        gesture.act();
        EXPECT_EQ(begins.count, 1);
        EXPECT_EQ(ends.count, 1);
        EXPECT_FALSE(window.GetSkinData()->IsCapturing());
        ASSERT_NE(Param(gesture.param), nullptr);
        EXPECT_NEAR(Param(gesture.param)->GetValue(), gesture.value, 1e-4f);
    }
    // The menu's items are the param's values in the element's format.
    const std::vector<Platform::Desktop::SMenuRequest> menus = Platform::Desktop::GetMenuRequests();
    ASSERT_EQ(menus.size(), 2u);
    std::vector<std::string> items;
    for (const Platform::Desktop::SMenuItemSnapshot& item : menus[0].items)
        items.push_back(item.text);
    EXPECT_EQ(items, (std::vector<std::string>{"0.0 dB", "10.0 dB", "20.0 dB", "30.0 dB"}));
    EXPECT_EQ(menus[1].items.size(), 3u);
}

} // namespace UIParamControlElementsTestScope
