// Tests of the skin UI reader's open commands with real native widgets on the headless desktop: a
// widget created in a native container, stacked above the widget completed before it, created in the
// host of a window-less container at its place, a tooltip window created in either container, and
// commands deleted without running.
#include "Orvik/SkinEngine/UIOpenCommands.h"

#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/Widgets/Tooltip.h"

#include "Orvik/GUI/GUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Orvik;
using Core::C2DPoint;
using Core::C2DSize;
using GUI::CCustomWidget;
using GUI::IWidget;
using SkinEngine::TOpenWidgetCommand;
using SkinEngine::TOpenWindowCommand;

// A visible skin window and, inside it, a window-less container at (7, 9) of a light-widget host
// placed at (30, 40).
class UIOpenCommandsTest : public GUITest::CGUIWindowTest {
protected:
    UIOpenCommandsTest()
        : window(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})), parent(*GUI::WidgetFromHandle(window)) {
    }

    // The host is made on demand: most tests need only the native container.
    GUI::ILightWidget& LightContainer() {
        auto* root = new GUI::LightWidgets::CTextLightWidget(true);
        auto* container = new GUI::LightWidgets::CTextLightWidget(true);
        container->SetPosition({7, 9});
        root->AddChild(container, true);
        host = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        host->SetPosition({30, 40});
        host->SetSize({200, 100});
        EXPECT_TRUE(host->Create(parent));
        return *container;
    }

    HWND window;
    IWidget& parent;
    std::unique_ptr<GUI::CLightWidgetAdapter> host;
};

// A widget at (10, 20) of 50 x 40 that the open command creates.
void PlaceForOpening(CCustomWidget& widget) {
    widget.SetPosition({10, 20});
    widget.SetSize({50, 40});
}

TEST_F(UIOpenCommandsTest, WithoutAPreviousWidgetTheWidgetIsOnlyCreatedInItsContainer) {
    CCustomWidget earlier;
    ASSERT_TRUE(earlier.Create(parent));
    CCustomWidget widget;
    PlaceForOpening(widget);

    TOpenWidgetCommand<IWidget>(&widget, &parent, nullptr).Execute();

    ASSERT_TRUE(widget.HasHandle());
    EXPECT_EQ(GetParent(widget.GetHandle()), window);
    // Where creation puts a new window: above its siblings.
    EXPECT_EQ(GetWindow(widget.GetHandle(), GW_HWNDNEXT), earlier.GetHandle());
    EXPECT_EQ(widget.GetPositionInParentWindow(), C2DPoint(10, 20));
    EXPECT_EQ(widget.GetSize(), C2DSize(50, 40));
}

TEST_F(UIOpenCommandsTest, TheNewWindowGoesJustAboveThePreviousWidgetWithoutMovingOrActivating) {
    CCustomWidget previous;
    CCustomWidget later;
    ASSERT_TRUE(previous.Create(parent));
    ASSERT_TRUE(later.Create(parent));
    CCustomWidget widget;
    PlaceForOpening(widget);
    SetActiveWindow(window);
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();

    TOpenWidgetCommand<IWidget>(&widget, &parent, &previous).Execute();

    ASSERT_TRUE(widget.HasHandle());
    EXPECT_EQ(GetWindow(widget.GetHandle(), GW_HWNDNEXT), previous.GetHandle());
    EXPECT_EQ(GetWindow(widget.GetHandle(), GW_HWNDPREV), later.GetHandle());
    EXPECT_EQ(widget.GetPositionInParentWindow(), C2DPoint(10, 20));
    EXPECT_EQ(widget.GetSize(), C2DSize(50, 40));
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), focus);
}

// In a window-less container the window goes into the host's window, at the container's place there
// plus the widget's own position.
TEST_F(UIOpenCommandsTest, InAWindowLessContainerTheWidgetIsCreatedInTheHostAtTheContainersPlace) {
    GUI::ILightWidget& container = LightContainer();
    CCustomWidget widget;
    widget.SetPosition({1, 2});

    TOpenWidgetCommand<GUI::ILightWidget>(&widget, &container, nullptr).Execute();

    ASSERT_TRUE(widget.HasHandle());
    EXPECT_EQ(GetParent(widget.GetHandle()), host->GetHandle());
    EXPECT_EQ(widget.GetPositionInParentWindow(), C2DPoint(8, 11));
}

// A tooltip is made over its container, native or window-less, and nothing else happens to it.
TEST_F(UIOpenCommandsTest, TheWindowCommandCreatesTheWindowInEitherKindOfContainer) {
    GUI::ILightWidget& lightOwner = LightContainer();
    CCustomWidget nativeOwner;
    ASSERT_TRUE(nativeOwner.Create(parent));
    GUI::Widgets::CTooltip nativeTip(0);
    GUI::Widgets::CTooltip lightTip(0);

    TOpenWindowCommand<IWidget>(&nativeTip, &nativeOwner).Execute();
    TOpenWindowCommand<GUI::ILightWidget>(&lightTip, &lightOwner).Execute();

    ASSERT_TRUE(nativeTip.HasHandle());
    EXPECT_EQ(nativeTip.GetOwner(), static_cast<IWidget*>(&nativeOwner));
    ASSERT_TRUE(lightTip.HasHandle());
    EXPECT_EQ(lightTip.GetOwner(), static_cast<IWidget*>(host.get()));
    lightTip.DestroyHandle(); // before its light owner goes with the host
}

// The reader deletes the commands of widgets it removed from its open list, and of every widget when
// it is cleared: those widgets keep no window and stay the caller's.
TEST_F(UIOpenCommandsTest, ACommandDeletedWithoutRunningCreatesAndDeletesNothing) {
    GUI::ILightWidget& container = LightContainer();
    CCustomWidget previous;
    ASSERT_TRUE(previous.Create(parent));
    CCustomWidget widget;
    CCustomWidget hosted;
    GUI::Widgets::CTooltip tip(0);

    std::unique_ptr<Core::ICommand> commands[] = {
        std::make_unique<TOpenWidgetCommand<IWidget>>(&widget, &parent, &previous),
        std::make_unique<TOpenWidgetCommand<GUI::ILightWidget>>(&hosted, &container, nullptr),
        std::make_unique<TOpenWindowCommand<IWidget>>(&tip, &previous),
    };
    for (std::unique_ptr<Core::ICommand>& command : commands)
        command.reset();

    EXPECT_FALSE(widget.HasHandle());
    EXPECT_FALSE(hosted.HasHandle());
    EXPECT_FALSE(tip.HasHandle());
    EXPECT_TRUE(previous.HasHandle());
    EXPECT_TRUE(widget.Create(parent)); // still the caller's, and whole
}

} // namespace
