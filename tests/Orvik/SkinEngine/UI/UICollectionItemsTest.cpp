// Tests of the collections of a skin's widget part, loaded in a skin window: where the items' cells
// and rows land, the state each item starts from, counts that change during and after the load,
// items whose windows queue with the outer skin's, and items taken apart while one of their
// widgets is running a handler.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/Widgets/Tooltip.h"
#include "Orvik/SkinEngine/ModelCollection.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/UICollectionItems.h"
#include "Orvik/SkinEngine/UIOpenCommands.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;

class UICollectionItemsTest : public GUITest::CGUIWindowTest {
protected:
    UICollectionItemsTest()
        : owner(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})), parent(GUI::WidgetFromHandle(owner)) {
        window->SetShowReport(false);
    }
    ~UICollectionItemsTest() override {
        window.reset();
        Platform::Desktop::PumpUntilIdle();
    }

    // Pre-parses and loads a skin of that body, as the plug-in editor does; the file may change
    // between the two passes.
    bool Load(const std::string& body, const std::string& bodyToParse = "") {
        const std::string path = folder.File("skin.xml");
        std::ofstream(path) << "<SKIN>" << body << "</SKIN>";
        window->DestroyHandle();
        if (window->PreParseSkin(path.c_str()) == nullptr)
            return false;
        if (!bodyToParse.empty())
            std::ofstream(path) << "<SKIN>" << bodyToParse << "</SKIN>";
        return window->LoadSkin(parent, path.c_str());
    }
    ISkinModel& Model() { return *window->GetSkinData()->GetModel(); }
    CSkinCollectionBase* Collection(const char* id) {
        return dynamic_cast<CSkinCollectionBase*>(Model().GetObjects()->FindReadOnlyCollection(id));
    }
    CSkinUICollectionItemFactory* Factory(const char* id) {
        CSkinCollectionBase* collection = Collection(id);
        return collection != nullptr ? dynamic_cast<CSkinUICollectionItemFactory*>(collection->GetItemFactory())
                                     : nullptr;
    }
    CGUISkinData& Item(const char* id, int index) {
        return dynamic_cast<CSkinUICollectionItem&>(*Factory(id)->GetItem(index)).GetSkinData();
    }
    // The one widget an item of a one-widget body built.
    GUI::ILightWidget& ItemWidget(const char* id, int index) {
        const std::vector<GUI::ILightWidget*>& widgets = Item(id, index).GetLightWidgets();
        EXPECT_EQ(widgets.size(), 1u);
        return *widgets.front();
    }
    // The widget of the outer skin with that width.
    GUI::ILightWidget* OuterWidgetOfWidth(int width) {
        for (GUI::ILightWidget* widget : dynamic_cast<CGUISkinData&>(*window->GetSkinData()).GetLightWidgets())
            if (widget->GetSize().width == width)
                return widget;
        return nullptr;
    }
    // The native windows inside the skin window (the adapter of the window-less root among them).
    static int WindowsBelow(HWND parent) {
        int count = 0;
        for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            count += 1 + WindowsBelow(child);
        return count;
    }
    int ChildWindows() { return window->HasHandle() ? WindowsBelow(window->GetHandle()) - 1 : 0; }
    void SetCount(const char* id, int count) { dynamic_cast<CSkinCollection&>(*Collection(id)).SetCount(count); }

    OrvikTest::CTemporaryFolder folder;
    HWND owner;
    GUI::IWidget* parent;
    std::unique_ptr<CGUISkinWindow> window = std::make_unique<CGUISkinWindow>();
};

TEST_F(UICollectionItemsTest, ItemsPlaceTheirCellsBetweenTheNeighboursInItemOrder) {
    ASSERT_TRUE(Load(R"(<ROW><TEXT value="left"/>)"
                     R"(<COLLECTION id="list" count="3"><IMAGE width="5" height="4"/></COLLECTION>)"
                     R"(<TEXT value="right"/></ROW>)"));
    ASSERT_NE(Factory("list"), nullptr);
    ASSERT_EQ(Factory("list")->GetCount(), 3);
    const std::vector<GUI::ILightWidget*>& outer =
        dynamic_cast<CGUISkinData&>(*window->GetSkinData()).GetLightWidgets();
    ASSERT_EQ(outer.size(), 2u);
    GUI::ILightWidget& left = *outer.front();
    GUI::ILightWidget& right = *outer.back();
    const int x0 = left.GetPosition().x + left.GetSize().width;
    // The row lays out the left text, the three items of 5 in item order, then the right text.
    EXPECT_GT(left.GetSize().width, 0);
    EXPECT_EQ(ItemWidget("list", 0).GetPosition().x, x0);
    EXPECT_EQ(ItemWidget("list", 1).GetPosition().x, x0 + 5);
    EXPECT_EQ(ItemWidget("list", 2).GetPosition().x, x0 + 10);
    EXPECT_EQ(right.GetPosition().x, x0 + 15);
}

TEST_F(UICollectionItemsTest, ATableRowBodyAddsOneRowPerItemInItemOrder) {
    ASSERT_TRUE(
        Load(R"(<TABLE><TABLE_ROW><IMAGE width="3" height="6"/></TABLE_ROW>)"
             R"(<COLLECTION id="rows" count="2"><TABLE_ROW><IMAGE width="3" height="4"/></TABLE_ROW></COLLECTION>)"
             R"(</TABLE>)"));
    GUI::ILightWidget* header = OuterWidgetOfWidth(3);
    ASSERT_NE(header, nullptr);
    const int y0 = header->GetPosition().y;
    EXPECT_EQ(ItemWidget("rows", 0).GetPosition().y, y0 + 6);
    EXPECT_EQ(ItemWidget("rows", 1).GetPosition().y, y0 + 10);
    // Shrinking takes the last row out of the table again.
    SetCount("rows", 1);
    EXPECT_EQ(Factory("rows")->GetCount(), 1);
    EXPECT_EQ(ItemWidget("rows", 0).GetPosition().y, y0 + 6);
}

TEST_F(UICollectionItemsTest, AForEachFollowsItsSourceAndBuildsNewItemsAfterTheOldOnes) {
    ASSERT_TRUE(Load(R"(<COLLECTION id="src" count="2"></COLLECTION>)"
                     R"(<ROW><FOREACH id="each" collection_id="src"><IMAGE width="4" height="4"/></FOREACH></ROW>)"));
    ASSERT_EQ(Factory("each")->GetCount(), 2);
    // An empty body gives items that build nothing.
    ASSERT_EQ(Factory("src")->GetCount(), 2);
    EXPECT_TRUE(Item("src", 0).GetLightWidgets().empty() && Item("src", 0).GetNativeWidgets().empty());

    SetCount("src", 4);
    ASSERT_EQ(Factory("each")->GetCount(), 4);
    const int x0 = ItemWidget("each", 0).GetPosition().x;
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(ItemWidget("each", i).GetPosition().x, x0 + 4 * i) << i;
}

TEST_F(UICollectionItemsTest, TheTextColourAndFontWhereTheCollectionStoodApplyInEveryItem) {
    ASSERT_TRUE(Load(R"(<COLUMN text_color="#FF0000" font_face="Courier" font_size="17">)"
                     R"(<COLLECTION id="list" count="3"><ROW text_color="#00FF00"/></COLLECTION></COLUMN>)"));
    const int rootHeight = CSkinUIElementsHandler::CHandlerState().font.GetHeight();
    for (int i = 0; i < 3; ++i) {
        const CSkinUIElementsHandler::CHandlerState& state = Factory("list")->GetSavedState(i);
        EXPECT_EQ(state.textColor, 0x0000FFu) << i; // the item's own ROW pushed and popped its green
        EXPECT_STREQ(state.font.GetName(), "Courier") << i;
        EXPECT_NE(state.font.GetHeight(), rootHeight) << i;
        EXPECT_EQ(state.font.GetHeight(), Factory("list")->GetSavedState(0).font.GetHeight()) << i;
    }
}

TEST_F(UICollectionItemsTest, ItemObjectsJoinTheParentModelAndLeaveItWithTheirItem) {
    ASSERT_TRUE(Load(R"(<COLLECTION id="list" count="2"><PARAM id="$item_id$.gain" max="10"/></COLLECTION>)"
                     R"(<PARAM_LINK from="list[1].gain" to="list[0].gain"/>)"));
    EXPECT_NE(Model().GetObjects()->GetObject("list[0].gain"), nullptr);
    EXPECT_NE(Model().GetObjects()->GetObject("list[1].gain"), nullptr);
    EXPECT_EQ(Model().GetCollectionBudget().items, 2);
    SetCount("list", 1);
    EXPECT_EQ(Model().GetObjects()->GetObject("list[1].gain"), nullptr);
    EXPECT_EQ(Model().GetCollectionBudget().items, 1);
    window->DestroyHandle();
    EXPECT_EQ(Model().GetCollectionBudget().items, 0);
}

TEST_F(UICollectionItemsTest, RefusedCollectionsLeaveNoFactoryBehind) {
    // A read that stops inside a collection element leaves no pending collection for the next
    // read's refused element to take: the model that held it is gone by then.
    EXPECT_FALSE(Load("", R"(<COLLECTION id="stale" count="1"><IMAGE width="3" height="3"/>)"));
    EXPECT_FALSE(Load(R"(<COLLECTION count="2"><IMAGE system_widget="true" width="3" height="3"/></COLLECTION>)"
                      R"(<FOREACH id="f"><IMAGE system_widget="true" width="3" height="3"/></FOREACH>)"));
    EXPECT_EQ(ChildWindows(), 0);
    EXPECT_EQ(Model().GetObjects()->GetObject("f"), nullptr);
    // The next load starts clean.
    EXPECT_TRUE(
        Load(R"(<COLLECTION id="ok" count="1"><IMAGE system_widget="true" width="3" height="3"/></COLLECTION>)"));
    EXPECT_EQ(ChildWindows(), 1);
}

TEST_F(UICollectionItemsTest, ACommandLeftForgetsARemovedWidgetItWouldPlaceItselfAbove) {
    CSkinUIElementsHandler& reader = window->GetLoader().GetReader();
    auto removed = std::make_unique<GUI::CCustomWidget>();
    GUI::CCustomWidget kept;
    reader.AddWidget(removed.get(), new TOpenWidgetCommand<GUI::IWidget>(removed.get(), parent, nullptr));
    reader.AddWidget(&kept, new TOpenWidgetCommand<GUI::IWidget>(&kept, parent, removed.get()));
    reader.RemoveWidget(removed.get());
    removed.reset();
    reader.OpenQueuedWidgets();
    EXPECT_TRUE(kept.HasHandle());
}

// The items are built in the link phase and queue their windows in the skin's list, which runs only
// after it; a link of that phase then shrinks the collection: the removed items' windows must not
// open, the remaining item's must.
TEST_F(UICollectionItemsTest, ItemsRemovedDuringTheLoadLeaveTheOpenListAndTheRemainingOnesOpen) {
    ASSERT_TRUE(
        Load(R"(<PARAM id="n" default="1" max="10"/><PARAM_LINK from="n" to="list.count"/>)"
             R"(<COLLECTION id="list" count="3" max_count="10">)"
             R"(<IMAGE system_widget="true" width="3" height="3"/><IMAGE system_widget="true" width="4" height="3"/>)"
             R"(</COLLECTION>)"));
    ASSERT_EQ(Factory("list")->GetCount(), 1);
    EXPECT_EQ(ChildWindows(), 2);
    for (GUI::IWidget* widget : Item("list", 0).GetNativeWidgets())
        EXPECT_TRUE(widget->HasHandle());
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(ChildWindows(), 2);
}

TEST_F(UICollectionItemsTest, NestedItemsRemovedDuringTheLoadLeaveTheOuterOpenList) {
    ASSERT_TRUE(Load(R"(<PARAM id="n" default="1" max="10"/><PARAM_LINK from="n" to="outer.count"/>)"
                     R"(<COLLECTION id="outer" count="2" max_count="10">)"
                     R"(<COLLECTION id="$item_id$.inner" count="2"><IMAGE system_widget="true" width="3" height="3"/>)"
                     R"(</COLLECTION></COLLECTION>)"));
    ASSERT_EQ(Factory("outer")->GetCount(), 1);
    // The inner items of the removed outer item never opened.
    EXPECT_EQ(ChildWindows(), 2);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(ChildWindows(), 2);
    // Items built after the load open their windows themselves, nested ones too.
    SetCount("outer", 3);
    EXPECT_EQ(ChildWindows(), 6);
    window->DestroyHandle();
}

// A gesture inside an item that removes the item: the widget whose handler runs stays alive until
// the handler has returned.
class CShrinkingWidget : public GUI::LightWidgets::CTextLightWidget {
public:
    CShrinkingWidget(CSkinCollection& collection, bool& deleted)
        : CTextLightWidget(true), m_collection(&collection), m_deleted(&deleted) {}
    ~CShrinkingWidget() override { *m_deleted = true; }
    // What a button's press does: the count down to 0, then its own bookkeeping.
    void Press() {
        m_collection->SetCount(0);
        ++m_presses;
        SetSize(Core::C2DSize(m_presses, m_presses));
    }

private:
    CSkinCollection* m_collection;
    bool* m_deleted;
    int m_presses = 0;
};

TEST_F(UICollectionItemsTest, AGestureThatRemovesItsOwnItemDeletesItsWidgetAfterTheHandler) {
    ASSERT_TRUE(Load(R"(<COLLECTION id="list" count="1"><IMAGE width="3" height="3"/></COLLECTION>)"));
    bool deleted = false;
    auto* button = new CShrinkingWidget(dynamic_cast<CSkinCollection&>(*Collection("list")), deleted);
    GUI::ILightWidget& image = ItemWidget("list", 0);
    Item("list", 0).AddLightWidget(button);
    button->SetParent(&image, true);

    button->Press();
    EXPECT_EQ(Factory("list")->GetCount(), 0);
    EXPECT_FALSE(deleted);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(deleted);
}

// The widgets of a removed item wait for the window's thread; a window that goes first takes them
// with it, whether it only loses its native window or goes altogether.
TEST_F(UICollectionItemsTest, RemovedItemsWaitingForTheWindowGoWithIt) {
    for (bool destroyObject : {false, true}) {
        ASSERT_TRUE(Load(R"(<PARAM id="p" max="10"/><COLLECTION id="list" count="2">)"
                         R"(<IMAGE width="3" height="3" system_widget="true"><PARAM_TOOLTIP param_id="p"/></IMAGE>)"
                         R"(</COLLECTION>)"));
        SetCount("list", 0);
        if (destroyObject)
            window.reset();
        else
            window->DestroyHandle();
        Platform::Desktop::PumpUntilIdle();
    }
}

// A param tooltip over a window-less widget of an item, a picture or a knob, with the item removed
// and at an unload.
TEST_F(UICollectionItemsTest, AnItemsTooltipGoesWithItsItem) {
    const char* covered[] = {
        R"(<IMAGE width="3" height="3"><PARAM_TOOLTIP param_id="p" tip_style="balloon"/></IMAGE>)",
        R"(<IMAGE_PARAM_KNOB param_id="p"><PARAM_TOOLTIP param_id="p"/></IMAGE_PARAM_KNOB>)",
    };
    for (const char* widget : covered)
        for (bool unload : {false, true}) {
            SCOPED_TRACE(widget);
            ASSERT_TRUE(Load(std::string(R"(<PARAM id="p" max="10"/><COLLECTION id="list" count="2">)") + widget +
                             "</COLLECTION>"));
            ASSERT_EQ(Item("list", 1).GetNativeWidgets().size(), 1u);
            EXPECT_TRUE(Item("list", 1).GetNativeWidgets().front()->HasHandle());
            if (unload)
                window->DestroyHandle();
            else
                SetCount("list", 1);
            Platform::Desktop::PumpUntilIdle();
        }
}

// A tooltip lets go of its light owner when it goes; the owner, hosted in an adapter registered
// before the tooltip, must still exist then, in an item removed and at an unload.
TEST_F(UICollectionItemsTest, TooltipsGoBeforeTheLightWidgetsTheyCover) {
    for (bool unload : {false, true}) {
        ASSERT_TRUE(Load(R"(<COLLECTION id="list" count="1"><IMAGE system_widget="true" width="3" height="3"/>)"
                         R"(</COLLECTION>)"));
        CGUISkinData& item = Item("list", 0);
        ASSERT_EQ(item.GetNativeWidgets().size(), 1u);
        auto& adapter = dynamic_cast<GUI::CLightWidgetAdapter&>(*item.GetNativeWidgets().front());
        auto* tooltip = new GUI::Widgets::CTooltip(GUI::Widgets::kRectangleTipStyle);
        item.AddNativeWidget(tooltip);
        ASSERT_TRUE(tooltip->CreateInLightWidget(*adapter.GetRootLightWidget()));
        if (unload)
            window->DestroyHandle();
        else
            SetCount("list", 0);
        Platform::Desktop::PumpUntilIdle();
    }
}

// Counts the notifications of an event.
struct CNotificationCounter : public Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};

// Items leave a layout that is off while they go: the widget behind the collection is placed once
// when the collection shrinks, and not at all while the skin unloads, however many items there are.
TEST_F(UICollectionItemsTest, RemovedItemsDoNotLayOutTheirNeighboursOncePerItem) {
    for (bool unload : {false, true}) {
        ASSERT_TRUE(Load(R"(<ROW><COLLECTION id="list" count="8"><IMAGE width="5" height="4"/></COLLECTION>)"
                         R"(<TEXT value="right"/></ROW>)"));
        auto& right = dynamic_cast<GUI::CLightWidget&>(
            *dynamic_cast<CGUISkinData&>(*window->GetSkinData()).GetLightWidgets().back());
        CNotificationCounter moves;
        right.GetPositionChangedEvent().AddListener(&moves);
        if (unload) {
            window->DestroyHandle();
            EXPECT_EQ(moves.count, 0);
        } else {
            SetCount("list", 0);
            EXPECT_EQ(moves.count, 1);
            right.GetPositionChangedEvent().RemoveListener(&moves);
        }
    }
}

// An item whose read logged an error shows its own report, with no owner window and with the
// warnings and information too; items whose logs hold no error show nothing. The outer skin's report
// is off here, so every box is an item's.
TEST_F(UICollectionItemsTest, AnItemWhoseReadLoggedAnErrorShowsItsReport) {
    Platform::Desktop::SetModalResponder(nullptr);
    Platform::Desktop::ClearModalRequests();
    ASSERT_TRUE(Load(R"(<COLLECTION id="warned" count="2"><COLLECTION id="$item_id$.big" count="5000" max_count="0"/>)"
                     R"(</COLLECTION>)"
                     R"(<COLLECTION id="failed" count="2"><COLLECTION id="$item_id$.big" count="5000" max_count="0"/>)"
                     R"(<IMAGE width="3" height="3"/><COLLECTION count="1"/></COLLECTION>)"));
    const std::vector<Platform::Desktop::SMessageBoxRequest> boxes = Platform::Desktop::GetMessageBoxRequests();
    ASSERT_EQ(boxes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Platform::Desktop::SMessageBoxRequest& box = boxes[static_cast<std::size_t>(i)];
        const std::string warning = "- warning: failed[" + std::to_string(i) + "].big: collection count limited";
        EXPECT_EQ(box.owner, nullptr) << i;
        EXPECT_EQ(box.caption, "Skin Parsing Error") << i;
        EXPECT_EQ(box.text.rfind("There were errors while parsing the skin:\n", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(warning), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("- error: Cannot create collection, id field is empty."), std::string::npos)
            << box.text;
        EXPECT_NE(box.text.find("\n- info: "), std::string::npos) << box.text;
        EXPECT_LT(box.text.find(warning), box.text.find("- error: ")) << box.text;
    }
    // The items with errors were built all the same, and the load goes on after their reports.
    ASSERT_EQ(Factory("failed")->GetCount(), 2);
    EXPECT_EQ(ItemWidget("failed", 1).GetSize().width, 3);
    Platform::Desktop::ClearModalRequests();
}

} // namespace
