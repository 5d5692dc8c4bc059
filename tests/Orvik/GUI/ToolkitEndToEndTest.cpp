// The whole toolkit in one small dialog driven as a user would: a window whose content is a
// scrollable pane holding a tab widget with a page of light widgets placed by a table (one of them
// opening a pop-up menu on a right click) and a page of native controls placed by a column cell.
// It checks what each page shows, where Tab moves the focus, what each control reports, the menu's
// chosen action, and that closing the dialog leaves no window, adapter or class behind.
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/GUI/ButtonInterfaces.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/Menu.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/GUI/Widgets/Button.h"
#include "Orvik/GUI/Widgets/CheckBox.h"
#include "Orvik/GUI/Widgets/ScrollablePane.h"
#include "Orvik/GUI/Widgets/TabWidget.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"
#include "Orvik/GUI/Widgets/Tooltip.h"
#include "Orvik/GUI/Window.h"
#include "Orvik/GUI/WindowClassManager.h"
#include "Orvik/Graphics/ColorDrawer.h"
#include "Orvik/Layout/TableLayoutCell.h"

#include "Widgets/ContentPanelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Orvik::GUI;
using Orvik::Core::C2DPoint;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CColorDrawer;
using Orvik::Layout::CGroupLayoutCell;
using Orvik::Layout::CLayoutOptions;
using Orvik::Layout::CTableLayoutCell;
namespace Desktop = Platform::Desktop;

namespace {

constexpr COLORREF kToolkitRootBlue = RGB(20, 40, 200);
constexpr COLORREF kToolkitMenuGreen = RGB(30, 170, 60);
constexpr COLORREF kToolkitPageRose = RGB(230, 190, 200);
constexpr ULONGLONG kToolkitTipDelay = 1000;

// An action that counts its runs.
class CToolkitMenuAction : public Orvik::DataModel::Objects::CAction {
public:
    explicit CToolkitMenuAction(const char* name) : CAction(&runs, false) { GetWritableInfo().SetName(name); }
    GUITest::CEventCounter runs;
};

// A green light widget that opens its pop-up menu where it is right-clicked, owned by its host.
class CToolkitMenuLightWidget : public Orvik::GUI::LightWidgets::CGraphicsLightWidget {
public:
    explicit CToolkitMenuLightWidget(CPopupMenu& menu)
        : CGraphicsLightWidget(new CColorDrawer(CColor::FromColorRef(kToolkitMenuGreen), true)), m_target(*this),
          m_menu(menu) {
        GetGraphics()->SetSize({60, 30});
    }
    IMouseTarget& GetUserMouseTarget() override { return m_target; }

    std::vector<int> chosen;

private:
    class CTarget : public CMouseTarget {
    public:
        explicit CTarget(CToolkitMenuLightWidget& widget) : m_widget(widget) {}
        void OnRightClick(const IMouseEvent& event) override { m_widget.OpenMenu(event); }

    private:
        CToolkitMenuLightWidget& m_widget;
    };

    void OpenMenu(const IMouseEvent& event) {
        C2DPoint point = event.GetPosition();
        ClientToScreen(point, GetHostWidget());
        chosen.push_back(m_menu.TrackPopup(*GetHostWidget(), point));
    }

    CTarget m_target;
    CPopupMenu& m_menu;
};

// The first page: a blue root holding a text and the menu's light widget, one table row each.
class CToolkitLightPage {
public:
    explicit CToolkitLightPage(CPopupMenu& menu)
        : root(new Orvik::GUI::LightWidgets::CGraphicsLightWidget(
              new CColorDrawer(CColor::FromColorRef(kToolkitRootBlue), true))),
          text(new Orvik::GUI::LightWidgets::CTextLightWidget(false)), menuWidget(new CToolkitMenuLightWidget(menu)),
          adapter(root, true), table(10, 10, 8, 8) {
        root->SetSize({280, 180});
        text->GetText().SetValue("Input gain");
        root->AddChild(text, true);
        root->AddChild(menuWidget, true);
        table.AddRow({});
        table.AddCell(new CLightWidgetLayoutCell(text, 0, 0, 0, Orvik::Layout::kHorizontal), CLayoutOptions(), true);
        table.AddRow({});
        table.AddCell(new CLightWidgetLayoutCell(menuWidget, 0, 0, 0, Orvik::Layout::kHorizontal), CLayoutOptions(),
                      true);
        table.SetLayoutEnabled(true);
    }

    Orvik::GUI::LightWidgets::CGraphicsLightWidget* root; // the adapter's
    Orvik::GUI::LightWidgets::CTextLightWidget* text;     // the root's
    CToolkitMenuLightWidget* menuWidget;                  // the root's
    CLightWidgetAdapter adapter;
    CTableLayoutCell table;
};

// Keeps the handler's calls, with the check state it reads.
class CToolkitCheckBox : public Widgets::CCheckBoxBase, public IButtonEventsHandler {
public:
    IButtonEventsHandler& GetEventsHandler() override { return *this; }
    void OnClicked() override { calls.push_back(IsChecked() ? "checked" : "unchecked"); }
    std::vector<std::string> calls;
};

// The second page: a button with a tooltip, a check box, an edit box and a drop-down list, made
// with the page's window and placed by a column cell.
class CToolkitControlsPage : public GUITest::CRecordingWidget {
public:
    CToolkitControlsPage()
        : m_background(CColor::FromColorRef(kToolkitPageRose), true),
          m_column(0, 0, 10, 10, 6, Orvik::Layout::kVertical) {
        graphics = &m_background;
        tooltip.GetText().SetValue("Apply the settings");
        tooltip.SetInitialDelay(static_cast<int>(kToolkitTipDelay));
        list.SetSize({120, 24});
        edit.SetSize({120, 23});
    }
    ~CToolkitControlsPage() override { m_column.ClearCells(); }

    bool Create(IWidget& parent) override {
        if (!CRecordingWidget::Create(parent))
            return false;
        const bool made = button.Create(*this) && checkBox.Create(*this) && edit.Create(*this) && list.Create(*this) &&
                          tooltip.Create(button);
        button.SetCaption("Apply");
        checkBox.SetCaption("Bypass");
        for (const char* item : {"Linear", "Logarithmic", "Decibels"})
            list.AddItem(item);
        list.SetSelection(0);
        for (IWidget* control : std::vector<IWidget*>{&button, &checkBox, &edit, &list})
            m_column.AddCell(new CWidgetLayoutCell(control, 0, 0, 0, Orvik::Layout::kHorizontal), CLayoutOptions(),
                             true);
        m_column.SetLayoutEnabled(true);
        return made;
    }

    Widgets::CButton button;
    CToolkitCheckBox checkBox;
    Widgets::CTextEditBox edit;
    GUITest::CRecordingDropDownList list;
    Widgets::CTooltip tooltip{0};

private:
    CColorDrawer m_background;
    CGroupLayoutCell m_column;
};

class CToolkitDialog : public CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

// Every window below and including this one.
void CollectToolkitWindows(HWND window, std::vector<HWND>& windows) {
    windows.push_back(window);
    Desktop::SWindowInfo info;
    if (Desktop::DescribeWindow(window, info))
        for (HWND child : info.children)
            CollectToolkitWindows(child, windows);
}

std::set<HWND> ToolkitTopLevelWindows() {
    const std::vector<HWND> windows = Desktop::GetTopLevelWindows();
    return {windows.begin(), windows.end()};
}

bool ToolkitClassExists(const char* suffix) {
    WNDCLASSA windowClass{};
    return GetClassInfoA(GetModuleInstance(), MakeWindowClassName(suffix).c_str(), &windowClass) != 0;
}

class ToolkitEndToEnd : public GUITest::CGUIWindowTest {
protected:
    ToolkitEndToEnd() : lightPage(menu) {
        Desktop::ResetInput();
        m_previousResponder = Desktop::SetModalResponder(responder);
        Desktop::ClearModalRequests();
        menu.AddActionItem(&loadAction, false);
        menu.AddSeparator();
        menu.AddActionItem(&saveAction, false);
        controlsPage.button.GetClickedEvent().AddListener(m_buttonClicked);
        controlsPage.edit.GetReturnEvent().AddListener(&m_editReturned);
    }
    ~ToolkitEndToEnd() override {
        controlsPage.button.GetClickedEvent().RemoveListener(&m_buttonClicked);
        controlsPage.edit.GetReturnEvent().RemoveListener(&m_editReturned);
        pane.SetContent(nullptr);
        Desktop::SetIdleHook(nullptr);
        Desktop::SetModalResponder(m_previousResponder);
        Desktop::ResetInput();
    }

    // The dialog as a settings dialog builds it: the pane is the window's content widget.
    void OpenDialog() {
        before = ToolkitTopLevelWindows();
        dialog.SetSize({340, 300});
        dialog.SetPosition({60, 60});
        ASSERT_TRUE(dialog.Create(nullptr));
        pane.SetSize({320, 260});
        ASSERT_TRUE(pane.CreateInWindow(dialog));
        ASSERT_EQ(dialog.GetContentWidget(), &pane);
        pane.EnableVerticalScrollBar();
        pane.SetVerticalStep(10);
        tabs.SetSize({280, 300}); // taller than the pane: it scrolls
        ASSERT_TRUE(tabs.Create(pane));
        pane.SetContent(&tabs);
        // Pages are placed by their owner; the adapter takes its root's size.
        lightPage.adapter.SetPosition({6, 30});
        controlsPage.SetPosition({6, 30});
        controlsPage.SetSize({280, 180});
        tabs.AddPage(&lightPage.adapter, "Display");
        tabs.AddPage(&controlsPage, "Controls");
        dialog.Show(true);
        Desktop::PumpUntilIdle();
        SetActiveWindow(dialog.GetHandle());
        Desktop::PumpUntilIdle();
    }

    // What the user sees of the dialog, kept as a PNG when ORVIK_GRAPHICS_PNG_DIR names a folder.
    Desktop::SImage Capture(const char* name) {
        Desktop::PumpUntilIdle();
        std::optional<Desktop::SImage> image = Desktop::CaptureWindow(dialog.GetHandle());
        EXPECT_TRUE(image.has_value());
        if (!image)
            return {};
        if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
            Desktop::SavePng(*image, std::string(folder) + "/" + name + ".png");
        return *image;
    }

    // A point of a widget's client area in the dialog's client area.
    POINT InDialog(const IWidget& widget, POINT point) {
        MapWindowPoints(widget.GetHandle(), dialog.GetHandle(), &point, 1);
        return point;
    }
    COLORREF PixelOf(const Desktop::SImage& image, const IWidget& widget, POINT point) {
        const POINT inDialog = InDialog(widget, point);
        return image.At(inDialog.x, inDialog.y);
    }

    std::shared_ptr<Desktop::CScriptedResponder> responder = std::make_shared<Desktop::CScriptedResponder>();
    CToolkitMenuAction loadAction{"Load Preset..."};
    CToolkitMenuAction saveAction{"Save Preset As..."};
    CPopupMenu menu;
    CToolkitDialog dialog;
    Widgets::CScrollablePane pane;
    Widgets::CTabWidget tabs;
    CToolkitLightPage lightPage;
    CToolkitControlsPage controlsPage;
    std::set<HWND> before;
    std::vector<std::string> log; // the button's clicks (with the edit box's value then) and Returns

private:
    void OnButtonClicked() {
        log.push_back(std::string("clicked with ") + controlsPage.edit.GetTextValue().GetValue());
    }
    void OnEditReturned() { log.push_back("return"); }

    Orvik::Core::TCommand<ToolkitEndToEnd> m_buttonClicked{this, &ToolkitEndToEnd::OnButtonClicked};
    Orvik::Core::TCommand<ToolkitEndToEnd> m_editReturned{this, &ToolkitEndToEnd::OnEditReturned};
    std::shared_ptr<Desktop::IModalResponder> m_previousResponder;
};

} // namespace

TEST_F(ToolkitEndToEnd, DialogAssembledFromTheWholeToolkit) {
    OpenDialog();
    ASSERT_TRUE(lightPage.adapter.HasHandle());
    EXPECT_FALSE(controlsPage.HasHandle()) << "a page never selected gets no window";

    // The light page: the root's blue, the opaque text over the window colour, the menu's green.
    const Desktop::SImage lightImage = Capture("toolkit-light-page");
    const C2DPoint textAt = lightPage.text->GetPosition();
    const C2DPoint menuAt = lightPage.menuWidget->GetPosition();
    EXPECT_EQ(PixelOf(lightImage, lightPage.adapter, {2, 2}), kToolkitRootBlue);
    EXPECT_EQ(PixelOf(lightImage, lightPage.adapter, {270, 170}), kToolkitRootBlue);
    EXPECT_EQ(PixelOf(lightImage, lightPage.adapter, {textAt.x, textAt.y}), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelOf(lightImage, lightPage.adapter, {menuAt.x + 30, menuAt.y + 15}), kToolkitMenuGreen);
    EXPECT_GT(menuAt.y, textAt.y) << "the table puts the menu's widget in the second row";

    // A right click on the green widget opens the menu at the pointer, owned by the adapter.
    responder->QueueMenu(Desktop::MenuAnswer(std::vector<UINT>{2}));
    const POINT menuPoint{menuAt.x + 10, menuAt.y + 10};
    ASSERT_TRUE(Desktop::Click(lightPage.adapter.GetHandle(), menuPoint, Desktop::EButton::Right));
    Desktop::PumpUntilIdle();
    EXPECT_EQ(lightPage.menuWidget->chosen, std::vector<int>{2});
    EXPECT_EQ(saveAction.runs.count, 1);
    EXPECT_EQ(loadAction.runs.count, 0);
    const std::vector<Desktop::SMenuRequest> requests = Desktop::GetMenuRequests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].window, lightPage.adapter.GetHandle());
    POINT screen = menuPoint;
    ClientToScreen(lightPage.adapter.GetHandle(), &screen);
    EXPECT_EQ(requests[0].point.x, screen.x);
    EXPECT_EQ(requests[0].point.y, screen.y);

    // A click on the second tab hides the light page and makes the controls page.
    ASSERT_TRUE(Desktop::ClickTab(tabs.GetHandle(), 1));
    Desktop::PumpUntilIdle();
    ASSERT_TRUE(controlsPage.HasHandle());
    EXPECT_TRUE(IsWindowVisible(controlsPage.GetHandle()));
    EXPECT_FALSE(IsWindowVisible(lightPage.adapter.GetHandle()));

    // The controls page: its colour between the controls, the edit box's window colour.
    const Desktop::SImage controlsImage = Capture("toolkit-controls-page");
    const C2DPoint editAt = controlsPage.edit.GetPositionInParentWindow();
    EXPECT_EQ(PixelOf(controlsImage, controlsPage, {270, 170}), kToolkitPageRose);
    EXPECT_EQ(PixelOf(controlsImage, controlsPage, {editAt.x + 100, editAt.y + 10}), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelOf(controlsImage, controlsPage, {editAt.x + 140, editAt.y + 10}), kToolkitPageRose);
    EXPECT_LT(controlsPage.button.GetPositionInParentWindow().y, controlsPage.checkBox.GetPositionInParentWindow().y);
    EXPECT_LT(controlsPage.checkBox.GetPositionInParentWindow().y, editAt.y);
    EXPECT_LT(editAt.y, controlsPage.list.GetPositionInParentWindow().y);

    // Hovering the button shows its tip.
    GUITest::MoveMouseAndPump(controlsPage.button.GetHandle(), POINT{20, 10});
    Desktop::AdvanceTime(kToolkitTipDelay);
    Desktop::PumpUntilIdle();
    const Desktop::STooltipState tip = *Desktop::DescribeTooltip(controlsPage.tooltip.GetHandle());
    EXPECT_TRUE(tip.shown);
    EXPECT_EQ(tip.shownText, "Apply the settings");

    // Each control reports what the user did to it.
    ASSERT_TRUE(Desktop::Click(controlsPage.button.GetHandle()));
    GUITest::PumpTranslatedMessages();
    ASSERT_TRUE(Desktop::Click(controlsPage.checkBox.GetHandle()));
    GUITest::PumpTranslatedMessages();
    ASSERT_TRUE(Desktop::PickComboBoxItem(controlsPage.list.GetHandle(), 2));
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(log, std::vector<std::string>{"clicked with "});
    EXPECT_EQ(controlsPage.checkBox.calls, std::vector<std::string>{"checked"});
    EXPECT_TRUE(controlsPage.checkBox.IsChecked());
    EXPECT_EQ(controlsPage.list.calls, (std::vector<std::string>{"EndOk", "Changed 2"}));
    EXPECT_EQ(controlsPage.list.GetSelection(), 2);

    // Tab goes round the tab stops of the page, passing the list by.
    dialog.GetDefaultButtonManager().SetDefaultButton(&controlsPage.button);
    controlsPage.edit.SetFocus(true);
    GUITest::PumpTranslatedMessages();
    std::vector<HWND> focusTrail;
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(Desktop::PressKey(VK_TAB));
        GUITest::PumpTranslatedMessages();
        focusTrail.push_back(GetFocus());
    }
    EXPECT_EQ(focusTrail, (std::vector<HWND>{controlsPage.button.GetHandle(), controlsPage.checkBox.GetHandle(),
                                             controlsPage.edit.GetHandle()}));

    // Return in the edit box writes its text first, then presses the default button once.
    log.clear();
    SendMessageA(controlsPage.edit.GetHandle(), EM_SETSEL, 0, 0);
    ASSERT_TRUE(Desktop::TypeText("-6 dB"));
    ASSERT_TRUE(Desktop::PressKey(VK_RETURN));
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"return", "clicked with -6 dB"}));
    EXPECT_EQ(GetFocus(), controlsPage.edit.GetHandle());

    // The wheel over the focused edit box goes up to the pane, which scrolls the tabs.
    const POINT editBefore = InDialog(controlsPage.edit, {0, 0});
    ASSERT_TRUE(Desktop::TurnWheel(-WHEEL_DELTA));
    GUITest::PumpTranslatedMessages();
    const int scrolled = Desktop::GetScrollState(pane.GetHandle(), SB_VERT)->nPos;
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(tabs.GetPositionInParentWindow().y, -scrolled);
    EXPECT_EQ(InDialog(controlsPage.edit, {0, 0}).y, editBefore.y - scrolled);
    const Desktop::SImage scrolledImage = Capture("toolkit-controls-scrolled");
    EXPECT_EQ(PixelOf(scrolledImage, controlsPage.edit, {100, 10}), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelOf(scrolledImage, controlsPage.edit, {140, 10}), kToolkitPageRose);
    // The strip of the tab control that the scroll brought into view is painted, not left black.
    RECT paneClient{};
    GetClientRect(pane.GetHandle(), &paneClient);
    EXPECT_EQ(PixelOf(scrolledImage, pane, {100, paneClient.bottom - 2}), GetSysColor(COLOR_BTNFACE));

    // Back on the light page, a click gives it the focus; Tab finds no tab stop there and does not
    // send the focus into the hidden controls page.
    ASSERT_TRUE(Desktop::ClickTab(tabs.GetHandle(), 0));
    GUITest::PumpTranslatedMessages();
    ASSERT_FALSE(IsWindowVisible(controlsPage.GetHandle()));
    ASSERT_TRUE(Desktop::Click(lightPage.adapter.GetHandle(), POINT{200, 150}));
    GUITest::PumpTranslatedMessages();
    ASSERT_EQ(GetFocus(), lightPage.adapter.GetHandle());
    ASSERT_TRUE(Desktop::PressKey(VK_TAB));
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(GetFocus(), lightPage.adapter.GetHandle());

    // Escape, which the light page does not want, closes the dialog and ends its modal loop; nothing
    // of the dialog is left.
    std::vector<HWND> windows;
    CollectToolkitWindows(dialog.GetHandle(), windows);
    windows.push_back(controlsPage.tooltip.GetHandle()); // a top-level window the dialog owns
    auto* dialogAdapter = dynamic_cast<CWidgetAdapter*>(WidgetFromHandle(dialog.GetHandle()));
    ASSERT_NE(dialogAdapter, nullptr) << "the pane was made in the dialog through an adapter";
    GUITest::CEventCounter adapterDeleted;
    dialogAdapter->GetDeletedEvent().AddListener(adapterDeleted);
    dialog.SetCloseOnEscape(true);
    int idleRuns = 0;
    Desktop::SetIdleHook([&] {
        if (++idleRuns == 1)
            Desktop::PressKey(VK_ESCAPE);
    });
    dialog.RunModalLoop();
    Desktop::SetIdleHook(nullptr);
    EXPECT_FALSE(dialog.HasHandle());
    EXPECT_EQ(adapterDeleted.count, 1);
    for (HWND window : windows)
        EXPECT_FALSE(IsWindow(window)) << window;
    for (const IWidget* widget : std::vector<const IWidget*>{&pane, &tabs, &lightPage.adapter, &controlsPage,
                                                             &controlsPage.edit, &controlsPage.tooltip})
        EXPECT_FALSE(widget->HasHandle());
    EXPECT_EQ(ToolkitTopLevelWindows(), before);
    EXPECT_STREQ(controlsPage.edit.GetTextValue().GetValue(), "-6 dB");

    ASSERT_TRUE(ToolkitClassExists(kChildWindowClassSuffix));
    ASSERT_TRUE(ToolkitClassExists(kDialogWindowClassSuffix));
    DeleteAllAdapters();
    CWin32WindowClassManager::GetInstance().UnregisterAll();
    for (const char* suffix : {kChildWindowClassSuffix, kDoubleClickChildWindowClassSuffix, kDialogWindowClassSuffix,
                               kFrameWindowClassSuffix, kThreadInvokerWindowClassSuffix})
        EXPECT_FALSE(ToolkitClassExists(suffix)) << suffix;
    EXPECT_EQ(ToolkitTopLevelWindows(), before);
}
