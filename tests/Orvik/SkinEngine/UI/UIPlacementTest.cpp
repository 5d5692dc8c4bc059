// Tests of widget placement through IMAGE and through the placement operations directly: light or
// adapter-hosted widgets, the cell an image gets, mouse sensitivity, native widgets inside light
// containers, the param control attributes and the state pictures of pushable image buttons.
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/Graphics/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using Core::C2DPoint;
using Core::C2DSize;

// An opaque picture of one colour.
std::vector<std::uint8_t> Opaque(int width, int height, std::uint8_t red) {
    std::vector<std::uint8_t> rgba;
    for (int pixel = 0; pixel < width * height; ++pixel)
        rgba.insert(rgba.end(), {red, 0, 0, 255});
    return rgba;
}

// A visible window as the skin's native container and, on demand, a light-widget host in it whose
// root (at (30, 40) of the window) is the skin's light parent, with a light container at (7, 9).
class UIPlacementTest : public GUITest::CGUIWindowTest, public OrvikTest::CUIReaderFixture {
protected:
    UIPlacementTest()
        : window(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})), parent(*GUI::WidgetFromHandle(window)) {
        EXPECT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("square.png"), 16, 12, Opaque(16, 12, 200)));
        reader->GetWritableRootState().nativeParent = &parent;
    }
    ~UIPlacementTest() override {
        // The skin's widgets go before the host they live in.
        reader.reset();
        data.Clear();
    }
    GUI::ILightWidget& UseLightParent() {
        root = new GUI::LightWidgets::CTextLightWidget(true);
        container = new GUI::LightWidgets::CTextLightWidget(true);
        container->SetPosition({7, 9});
        root->AddChild(container, true);
        host = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        host->SetPosition({30, 40});
        host->SetSize({300, 200});
        EXPECT_TRUE(host->Create(parent));
        reader->GetWritableRootState().lightParent = root;
        return *root;
    }
    static int CountChildren(GUI::ILightWidget& widget) {
        const std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildrenIterator());
        int count = 0;
        for (children->First(); !children->IsDone(); children->Next())
            ++count;
        return count;
    }
    static GUI::ILightWidget* LastChild(GUI::ILightWidget& widget) {
        const std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildrenIterator());
        children->Last();
        return children->IsDone() ? nullptr : children->GetCurrent();
    }
    // Every window below the skin's window, at any depth.
    static int CountChildWindows(HWND parentWindow) {
        int count = 0;
        for (HWND child = GetWindow(parentWindow, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            count += 1 + CountChildWindows(child);
        return count;
    }
    int CountChildWindows() const { return CountChildWindows(window); }
    Layout::ILayoutCell* LastCell() { return rootCell.GetInsertPosition(); }

    HWND window;
    GUI::IWidget& parent;
    GUI::ILightWidget* root = nullptr;      // owned by the host
    GUI::ILightWidget* container = nullptr; // owned by root
    std::unique_ptr<GUI::CLightWidgetAdapter> host;
};

// A widget is hosted in a window of its own when the light mode is off, when there is no light
// parent, or when "system_widget" is exactly "true"; else it joins the light parent.
TEST_F(UIPlacementTest, AnImageIsLightOnlyInLightModeWithALightParentAndNoSystemWidgetRequest) {
    struct SCase {
        bool lightMode;
        bool lightParent;
        const char* systemWidget; // null: absent
        bool hosted;
    };
    const std::vector<SCase> cases = {
        {true, true, nullptr, false},  {true, true, "false", false}, {true, true, "True", false},
        {true, true, "true", true},    {false, true, nullptr, true}, {true, false, nullptr, true},
        {false, false, "false", true},
    };
    bool lightParentMade = false;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lightMode) + std::to_string(c.lightParent) +
                     (c.systemWidget != nullptr ? c.systemWidget : "-"));
        if (c.lightParent && !lightParentMade) {
            UseLightParent();
            lightParentMade = true;
        }
        reader->GetWritableRootState().lightParent = c.lightParent ? root : nullptr;
        reader->GetWritableRootState().lightMode = c.lightMode;
        const int lightChildren = root != nullptr ? CountChildren(*root) : 0;
        const int windows = CountChildWindows();
        const std::string system =
            c.systemWidget != nullptr ? std::string(" system_widget=\"") + c.systemWidget + "\"" : "";
        ASSERT_TRUE(ParseSkin("<IMAGE image=\"square.png\"" + system + "/>"));
        EXPECT_TRUE(MessagesWith("E ").empty());
        if (c.hosted) {
            EXPECT_NE(dynamic_cast<GUI::CWidgetLayoutCell*>(LastCell()), nullptr);
            EXPECT_EQ(CountChildWindows(), windows + 1) << "the adapter opens at the end of the skin";
        } else {
            EXPECT_NE(dynamic_cast<GUI::CLightWidgetLayoutCell*>(LastCell()), nullptr);
            EXPECT_EQ(CountChildWindows(), windows);
        }
        if (root != nullptr) {
            EXPECT_EQ(CountChildren(*root), lightChildren + (c.hosted ? 0 : 1));
        }
    }
}

TEST_F(UIPlacementTest, AnImageIsMouseSensitiveOnlyWithExactlyTrue) {
    GUI::ILightWidget& lightParent = UseLightParent();
    for (const auto& [value, sensitive] : std::vector<std::pair<const char*, bool>>{
             {nullptr, false}, {"true", true}, {"True", false}, {"false", false}, {"1", false}}) {
        const std::string attribute = value != nullptr ? std::string(" mouse_sensitive=\"") + value + "\"" : "";
        ASSERT_TRUE(ParseSkin("<IMAGE image=\"square.png\"" + attribute + "/>"));
        GUI::ILightWidget* image = LastChild(lightParent);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->IsMouseSensitive(), sensitive) << (value != nullptr ? value : "-");
    }
}

// Elements whose widgets take the mouse by default lose it only with exactly "false", hosted or not.
TEST_F(UIPlacementTest, AWidgetSensitiveByDefaultLosesTheMouseOnlyWithExactlyFalse) {
    UseLightParent();
    for (const bool lightMode : {true, false}) {
        reader->GetWritableRootState().lightMode = lightMode;
        for (const auto& [value, sensitive] : std::vector<std::pair<const char*, bool>>{
                 {nullptr, true}, {"false", false}, {"False", true}, {"true", true}}) {
            SCOPED_TRACE(std::string(lightMode ? "light " : "hosted ") + (value != nullptr ? value : "-"));
            auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
            widget->SetMouseSensitive(!sensitive);
            Containers::CNamedAttributes attributes;
            if (value != nullptr)
                attributes.SetAttribute("mouse_sensitive", value);
            reader->GetWritableRootState().parentCell = &rootCell;
            EXPECT_TRUE(reader->ReadSystemWidgetAttributes(widget, attributes, true, {4, 4}, false, false, true));
            EXPECT_EQ(widget->IsMouseSensitive(), sensitive);
            reader->PopState();
            reader->PopContainer();
        }
    }
}

// Without "repeat" the cell is the picture's size (or the given one); "repeat" leaves each
// dimension the skin does not give to the layout; "stretch" wins for drawing.
TEST_F(UIPlacementTest, AnImageCellIsThePictureSizeUnlessRepeatedOrSized) {
    struct SCase {
        const char* attributes;
        int mode;
        C2DSize cell;
    };
    const std::vector<SCase> cases = {
        {"", Graphics::CImageGraphics::Normal, {16, 12}},
        {" width=\"40\"", Graphics::CImageGraphics::Normal, {40, 12}},
        {" repeat=\"true\"", Graphics::CImageGraphics::Repeat, {0, 0}},
        {" repeat=\"true\" width=\"50\"", Graphics::CImageGraphics::Repeat, {50, 0}},
        {" repeat=\"true\" height=\"30\"", Graphics::CImageGraphics::Repeat, {0, 30}},
        {" repeat=\"True\"", Graphics::CImageGraphics::Normal, {16, 12}},
        {" stretch=\"true\"", Graphics::CImageGraphics::Stretch, {16, 12}},
        {" stretch=\"true\" repeat=\"true\"", Graphics::CImageGraphics::Stretch, {0, 0}},
        {" width=\"2000000000\"", Graphics::CImageGraphics::Normal, {8192, 12}},
    };
    GUI::ILightWidget& lightParent = UseLightParent();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        rootCell.SetLayoutEnabled(false);
        ASSERT_TRUE(ParseSkin(std::string("<IMAGE image=\"square.png\"") + c.attributes + "/>"));
        auto* image = dynamic_cast<GUI::LightWidgets::CBitmapLightWidget*>(LastChild(lightParent));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetImageGraphics().GetDisplayMode(), c.mode);
        EXPECT_EQ(image->GetImageGraphics().GetImageSize(), C2DSize(16, 12));
        rootCell.SetLayoutEnabled(true);
        ASSERT_NE(LastCell(), nullptr);
        EXPECT_EQ(LastCell()->GetSize(), c.cell);
        data.Clear();
    }
}

TEST_F(UIPlacementTest, AnImageThatDoesNotLoadIsEmptyAndTheSkinGoesOn) {
    GUI::ILightWidget& lightParent = UseLightParent();
    const int children = CountChildren(lightParent);
    ASSERT_TRUE(ParseSkin("<IMAGE image=\"missing.png\"/>"));
    auto* empty = dynamic_cast<GUI::LightWidgets::CBitmapLightWidget*>(LastChild(lightParent));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetImageGraphics().GetImage(), nullptr);
    EXPECT_EQ(empty->GetImageGraphics().GetSize(), C2DSize(0, 0));
    ASSERT_TRUE(ParseSkin("<IMAGE image=\"square.png\"/>"));
    EXPECT_EQ(CountChildren(lightParent), children + 2);
    auto* loaded = dynamic_cast<GUI::LightWidgets::CBitmapLightWidget*>(LastChild(lightParent));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetImageGraphics().GetSize(), C2DSize(16, 12));
}

// A native widget inside a light container opens in the container's window, at the cell's place
// plus the container's place in that window.
TEST_F(UIPlacementTest, ANativeWidgetInALightContainerIsPlacedFromTheContainersPosition) {
    UseLightParent();
    reader->PushContainer(nullptr, container);
    auto* widget = new GUI::CCustomWidget();
    widget->SetSize({20, 10});
    reader->GetWritableRootState().parentCell = &rootCell;
    ASSERT_TRUE(reader->PlaceNativeWidget(widget, OrvikTest::MakeAttributes({{"h_position", "5"}, {"v_position", "6"}}),
                                          {20, 10}, false, false));
    reader->PopState();
    reader->PopContainer();
    reader->PopContainer();
    reader->OpenQueuedWidgets();
    ASSERT_NE(widget->GetHandle(), nullptr);
    EXPECT_EQ(widget->GetParent(), host.get());
    rootCell.SetLayoutEnabled(true);
    // The container is at (7, 9) of the host's root, which is at the host's origin.
    EXPECT_EQ(widget->GetPosition(), C2DPoint(5 + 7, 6 + 9));
    EXPECT_EQ(widget->GetSize(), C2DSize(20, 10));
}

TEST_F(UIPlacementTest, TheFineRatioIsReadWithThePrefixAndDefaultsToTen) {
    DataModel::Objects::CCaptureParam param;
    struct SCase {
        std::vector<std::pair<const char*, const char*>> attributes;
        const char* prefix;
        int ratio;
    };
    const std::vector<SCase> cases = {
        {{}, nullptr, 10},
        {{{"fine_ratio", "4"}}, nullptr, 4},
        {{{"fine_ratio", "abc"}}, nullptr, 10},
        {{{"fine_ratio", "4"}}, "x_", 10},
        {{{"x_fine_ratio", "25"}}, "x_", 25},
    };
    for (const SCase& c : cases) {
        DataModel::Controls::CParamControl control(param);
        control.SetFineRatio(3);
        EXPECT_TRUE(reader->ReadParamControlAttributes(control, OrvikTest::MakeAttributeSet(c.attributes), c.prefix));
        EXPECT_EQ(control.GetFineRatio(), c.ratio);
        data.RemoveCaptureObject(&control.GetUserCapture());
    }
}

// The control's gestures are the skin's: its capture begins and ends the skin data's.
TEST_F(UIPlacementTest, AParamControlsGestureIsACaptureOfTheSkin) {
    DataModel::Objects::CCaptureParam param;
    DataModel::Controls::CParamControl control(param);
    ASSERT_TRUE(reader->ReadParamControlAttributes(control, OrvikTest::MakeAttributes({})));
    EXPECT_FALSE(data.IsCapturing());
    control.BeginUserCapture();
    EXPECT_TRUE(data.IsCapturing());
    control.EndUserCapture();
    EXPECT_FALSE(data.IsCapturing());
    data.RemoveCaptureObject(&control.GetUserCapture());
}

// Only "image" and no state files: every state shows that picture, and the graphics its size.
TEST_F(UIPlacementTest, StatePicturesFallBackToThePlainPictureAndFitTheGraphics) {
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("button_pushed.png"), 20, 8, Opaque(20, 8, 90)));
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("button.png"), 16, 12, Opaque(16, 12, 200)));
    namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;
    Core::TValue<PushableWidget::EStateValue> state(PushableWidget::kStateNormal);
    DataModel::GUIWidgets::CPushableImageWidgetGraphics graphics(state);
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("image", folder.File("square.png").c_str());
    ASSERT_TRUE(reader->ReadImageStates(graphics, attributes));
    EXPECT_EQ(graphics.GetSize(), C2DSize(16, 12));
    for (const auto value : {PushableWidget::kStateDisabled, PushableWidget::kStateNormal, PushableWidget::kStateFocus,
                             PushableWidget::kStateHover, PushableWidget::kStatePushed}) {
        state.SetValue(value);
        EXPECT_TRUE(graphics.HitTest({15, 11})) << "state " << value;
    }

    // A pushed picture of its own goes to the pushed entry, and the graphics fits the widest.
    DataModel::GUIWidgets::CPushableImageWidgetGraphics withPushed(state);
    attributes.SetAttribute("image", folder.File("button.png").c_str());
    ASSERT_TRUE(reader->ReadImageStates(withPushed, attributes));
    EXPECT_EQ(withPushed.GetSize(), C2DSize(20, 12)) << "the widest and the tallest picture";
    state.SetValue(PushableWidget::kStatePushed);
    EXPECT_TRUE(withPushed.HitTest({18, 2}));
    state.SetValue(PushableWidget::kStateNormal);
    EXPECT_FALSE(withPushed.HitTest({18, 2}));
}

} // namespace
