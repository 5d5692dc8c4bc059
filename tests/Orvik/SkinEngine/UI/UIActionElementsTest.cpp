// Tests of the action buttons and native edit boxes of the skin UI reader: the buttons' cells,
// pictures, bindings and mouse sensitivity; the edit boxes' colours, edges, font, typing mode and
// fixed cells as the platform's edit control shows them, their bindings, and each focus period in
// a box as exactly one capture of the skin.
#include "Orvik/DataModel/GUIWidgets/ImageActionButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleActionButton.h"
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"
#include "Orvik/DataModel/GUIWidgets/SysStringEditBox.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/GUI/Events.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/Graphics/IFont.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"
#include "Platform/Desktop/Images.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/Graphics/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using Core::C2DSize;
using DataModel::GUIWidgets::CGUIImageActionButton;
using DataModel::GUIWidgets::CGUIInvisibleActionButton;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::GUIWidgets::CGUISysStringEditBox;
using Graphics::CColor;

// A picture of one opaque colour.
std::vector<std::uint8_t> ActionElementPicture(int width, int height, std::uint8_t red, std::uint8_t green) {
    std::vector<std::uint8_t> rgba;
    for (int pixel = 0; pixel < width * height; ++pixel)
        rgba.insert(rgba.end(), {red, green, 0, 255});
    return rgba;
}

// Return on a focused button: a push, and the action run on the release.
class CActionElementReturn : public GUI::IKeyEvent {
public:
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetKey() const override { return GUI::kKeyReturn; }
    char GetCharacter() const override { return '\xFF'; }
    bool IsModifierKeyDown(int) const override { return false; }
    int GetRepeatCount() const override { return 1; }
};

// The skin's model has an action "run" that counts its runs; it is added after the previous skin
// is taken apart, before the skin that names it is read.
class UIActionButtonElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {
protected:
    // The buttons leave the action before it goes.
    ~UIActionButtonElementsTest() override {
        reader.reset();
        data.Clear();
    }
    bool LoadWithAction(const std::string& body) {
        data.Clear();
        EXPECT_TRUE(Model().AddAction("run", &action, 0));
        return PreParseSkin(body) && ParseSkin(body);
    }
    static void PressReturn(GUI::IKeyboardTarget& button) {
        button.OnKeyDown(CActionElementReturn());
        button.OnKeyUp(CActionElementReturn());
    }

    OrvikTest::SCallCounter runs;
    DataModel::Objects::CAction action{&runs, false};
};

TEST_F(UIActionButtonElementsTest, TheInvisibleButtonsCellIsTheSkinsSizeEachMissingDimensionFollowingTheLayout) {
    struct SCase {
        const char* attributes;
        C2DSize size;
        bool autoWidth, autoHeight, mouseSensitive;
    };
    const SCase cases[] = {
        {"", {0, 0}, true, true, true},
        {R"(width="40")", {40, 0}, false, true, true},
        {R"(height="12" mouse_sensitive="False")", {0, 12}, true, false, true},
        {R"(width="30" height="abc" mouse_sensitive="false")", {30, 0}, false, true, false},
        {R"(width="99999999" height="5")", {8192, 5}, false, false, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(LoadWithAction(std::string(R"(<INVISIBLE_ACTION_BUTTON action="run" )") + test.attributes + "/>"));
        auto* button = Last<CGUIInvisibleActionButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetGraphics()->GetSize(), test.size);
        EXPECT_EQ(LastCell()->IsAutoWidth(), test.autoWidth);
        EXPECT_EQ(LastCell()->IsAutoHeight(), test.autoHeight);
        EXPECT_EQ(button->IsMouseSensitive(), test.mouseSensitive);
    }
}

// "action" wins over "action_id"; Return on the button runs the bound action once.
TEST_F(UIActionButtonElementsTest, BothButtonsRunTheActionTheSkinNames) {
    ASSERT_TRUE(LoadWithAction(R"(<INVISIBLE_ACTION_BUTTON action_id="missing" action="run" width="10" height="10"/>
<IMAGE_ACTION_BUTTON action_id="run"/>)"));
    auto* invisible = First<CGUIInvisibleActionButton>();
    auto* image = Last<CGUIImageActionButton>();
    ASSERT_NE(invisible, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(invisible->GetActionHolder().Get(), &action);
    EXPECT_EQ(image->GetActionHolder().Get(), &action);
    EXPECT_TRUE(invisible->IsEnabled());
    PressReturn(invisible->GetUserKeyboardTarget());
    EXPECT_EQ(runs.count, 1);
    PressReturn(image->GetUserKeyboardTarget());
    EXPECT_EQ(runs.count, 2);
}

// The graphics and a fixed cell of the picture's size, and the pushed state published.
TEST_F(UIActionButtonElementsTest, TheImageButtonsCellIsItsPictureAndItsPushedStateAParam) {
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("go.png"), 24, 16, ActionElementPicture(24, 16, 200, 0)));
    ASSERT_TRUE(LoadWithAction(R"(<PARAM_TEXT param_id="go.pushed"/>
<IMAGE_ACTION_BUTTON id="go" action="run" image="go.png" width="50"/>)"));
    auto* button = Last<CGUIImageActionButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetImageGraphics().GetSize(), C2DSize(24, 16));
    EXPECT_FALSE(LastCell()->IsAutoWidth());
    EXPECT_FALSE(LastCell()->IsAutoHeight());
    EXPECT_TRUE(button->IsMouseSensitive());
    SkinEngine::IConstParam* pushed = Model().GetObjects()->FindReadOnlyParam("go.pushed");
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(Model().GetObjects()->FindParam("go.pushed"), nullptr) << "read-only";
    EXPECT_EQ(pushed->GetValue(), 0.0f);
    button->GetPushableState().SetPushed(true);
    EXPECT_EQ(pushed->GetValue(), 1.0f);
}

// A native window as the skin's container: the edit boxes, and the light widgets that ask for a
// window of their own, are created in it when the skin is read.
class UIActionElementsWindowTest : public GUITest::CGUIWindowTest, public OrvikTest::CUIReaderFixture {
protected:
    UIActionElementsWindowTest()
        : window(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})), parent(*GUI::WidgetFromHandle(window)) {
    }
    ~UIActionElementsWindowTest() override {
        // The skin's widgets go before the window they live in.
        reader.reset();
        data.Clear();
    }
    // Each load starts from a fresh root state, as the load driver's does.
    bool Load(const std::string& body) {
        data.Clear();
        Orvik::SkinEngine::CSkinUIElementsHandler::CHandlerState root;
        root.nativeParent = &parent;
        reader->SetRootState(root);
        const bool loaded = PreParseSkin(body) && ParseSkin(body);
        rootCell.SetLayoutEnabled(true);
        return loaded;
    }
    // The box the skin made last, as its class.
    template <class Box> Box* LastBox() {
        HWND last = nullptr;
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (dynamic_cast<Box*>(GUI::WidgetFromHandle(child)) != nullptr)
                last = child;
        return last != nullptr ? dynamic_cast<Box*>(GUI::WidgetFromHandle(last)) : nullptr;
    }
    static bool HasEdges(HWND box) { return (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

    HWND window;
    GUI::IWidget& parent;
};

TEST_F(UIActionElementsWindowTest, TheBoxReadsItsColoursEdgesTypingModeAndFixedSize) {
    DataModel::Objects::CCaptureString unbound;
    const CGUISysStringEditBox fresh(unbound);
    const CColor own = fresh.GetBackgroundColor();
    const CColor ownEdit = fresh.GetTextBackgroundColor();
    const CColor blue(0x10, 0x20, 0x30);
    const CColor grey(0x40, 0x50, 0x60);
    struct SCase {
        const char* attributes;
        CColor text, background, editBackground;
        bool edges, live;
        C2DSize size;
    };
    const SCase cases[] = {
        {"", {0, 0, 0}, own, ownEdit, true, false, {100, 20}},
        {R"(background_color="#102030")", {0, 0, 0}, blue, blue, true, false, {100, 20}},
        {R"(background_color="#102030" background_edit_color="#405060" text_color="#FF0000")",
         {255, 0, 0},
         blue,
         grey,
         true,
         false,
         {100, 20}},
        {R"(background_edit_color="#405060" show_edges="False" change_on_type="true" width="60" height="abc")",
         {0, 0, 0},
         own,
         grey,
         true,
         true,
         {60, 20}},
        {R"(background_color="102030" show_edges="false" change_on_type="yes" width="99999999" height="-1")",
         {0, 0, 0},
         own,
         ownEdit,
         false,
         false,
         {8192, 20}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string(R"(<STRING id="name" default="abc"/><TEXT_EDIT_BOX string_id="name" )") +
                         test.attributes + "/>"));
        auto* box = LastBox<CGUISysStringEditBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetForegroundColor(), test.text);
        EXPECT_EQ(box->GetBackgroundColor(), test.background);
        EXPECT_EQ(box->GetTextBackgroundColor(), test.editBackground);
        EXPECT_EQ(box->HasBorder(), test.edges);
        EXPECT_EQ(HasEdges(box->GetHandle()), test.edges);
        EXPECT_EQ(box->GetLiveUpdate(), test.live);
        EXPECT_EQ(box->GetSize(), test.size);
        EXPECT_EQ(Platform::Desktop::DescribeEdit(box->GetHandle()).value().text, "abc");
    }
}

// The element tree's font reaches the control; typing into the string box writes the string.
TEST_F(UIActionElementsWindowTest, TheStringBoxUsesTheCurrentFontAndWritesTheString) {
    ASSERT_TRUE(Load(R"(<STRING id="name" default="abc"/><CELL font_size="31">
<TEXT_EDIT_BOX string_id="name" change_on_type="true"/></CELL>)"));
    auto* box = LastBox<CGUISysStringEditBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetFont(), nullptr);
    EXPECT_EQ(box->GetFont()->GetHeight(), 31);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(box->GetHandle(), WM_GETFONT, 0, 0)), box->GetFont()->GetHandle());
    box->SetText("xyz");
    Platform::Desktop::PumpUntilIdle();
    EXPECT_STREQ(Model().GetObjects()->FindReadOnlyString("name")->GetValue(), "xyz");
}

// The param's value in the skin's format; each focus period in either box is one capture of the
// skin.
TEST_F(UIActionElementsWindowTest, EachFocusPeriodInABoxIsOneCaptureOfTheSkin) {
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="100" default="12.5"/><STRING id="name"/>
<PARAM_TEXT_EDIT_BOX param_id="gain" value_format=".3" content="{value}"/><TEXT_EDIT_BOX string_id="name"/>)"));
    auto* paramBox = LastBox<CGUISysParamTextEditBox>();
    auto* stringBox = LastBox<CGUISysStringEditBox>();
    ASSERT_NE(paramBox, nullptr);
    ASSERT_NE(stringBox, nullptr);
    EXPECT_EQ(paramBox->GetParamTextControl().GetParam(), Model().GetObjects()->FindParam("gain"));
    EXPECT_EQ(Platform::Desktop::DescribeEdit(paramBox->GetHandle()).value().text, "12.500");
    for (GUI::Widgets::CTextEditBoxBase* box : {static_cast<GUI::Widgets::CTextEditBoxBase*>(paramBox),
                                                static_cast<GUI::Widgets::CTextEditBoxBase*>(stringBox)}) {
        OrvikTest::CEventCounter begins(data.GetBeginCaptureEvent());
        OrvikTest::CEventCounter ends(data.GetEndCaptureEvent());
        SetFocus(box->GetHandle());
        Platform::Desktop::PumpUntilIdle();
        EXPECT_TRUE(data.IsCapturing());
        SetFocus(window);
        Platform::Desktop::PumpUntilIdle();
        EXPECT_EQ(begins.count, 1);
        EXPECT_EQ(ends.count, 1);
        EXPECT_FALSE(data.IsCapturing());
    }
}

} // namespace

namespace {

// The image button in a window of its own, drawn as the user sees it: the normal picture, then the
// pushed one, which is the sibling file of the normal one.
TEST_F(UIActionElementsWindowTest, TheImageButtonIsDrawnFromItsStatePictures) {
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("go.png"), 24, 16, ActionElementPicture(24, 16, 200, 0)));
    ASSERT_TRUE(
        ImageFilesTest::WriteRgbaPng(folder.File("go_pushed.png"), 24, 16, ActionElementPicture(24, 16, 0, 200)));
    // It names no action: the link phase reports that, and the button is there all the same.
    EXPECT_FALSE(Load(R"(<IMAGE_ACTION_BUTTON image="go.png" system_widget="true"/>)"));
    auto* host = LastBox<GUI::CLightWidgetAdapter>();
    ASSERT_NE(host, nullptr);
    auto* button = dynamic_cast<CGUIImageActionButton*>(host->GetRootLightWidget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(host->GetSize(), C2DSize(24, 16));
    const auto capture = [&](const char* name) {
        Platform::Desktop::PumpUntilIdle();
        std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(host->GetHandle());
        EXPECT_TRUE(image);
        if (image && std::getenv("ORVIK_GRAPHICS_PNG_DIR") != nullptr)
            Platform::Desktop::SavePng(*image, std::string(std::getenv("ORVIK_GRAPHICS_PNG_DIR")) + "/" + name);
        return image ? image->At(12, 8) : COLORREF(0);
    };
    EXPECT_EQ(capture("image-action-button-normal.png"), RGB(200, 0, 0));
    button->GetPushableState().SetPushed(true);
    EXPECT_EQ(capture("image-action-button-pushed.png"), RGB(0, 200, 0));
}

} // namespace
