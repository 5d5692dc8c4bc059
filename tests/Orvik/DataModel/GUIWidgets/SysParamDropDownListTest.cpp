// Tests of the param drop-down list through the stand-in's "ComboBox" control: the item shown for
// the param's position (at the first Invalidate and after changes made elsewhere, with no
// notification), a pick as one gesture, a cancelled list, a keyboard step on the closed list, the
// lists of one and of no item, and the list deleted before the param.
#include "Orvik/DataModel/GUIWidgets/SysParamDropDownList.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/Widgets/ContentPanelTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvik::DataModel::GUIWidgets::CGUISysParamDropDownList;
namespace DropDownObjects = Orvik::DataModel::Objects;

namespace {

// A float param over [0, 1] at 0, and a list of 80 x 22 at (10, 10) of the content widget, created
// and filled with `count` items by Fill.
class SysParamDropDownLists : public GUITest::CContentPanelTest {
protected:
    SysParamDropDownLists() {
        DropDownObjects::IParamInfo& info = param.GetWritableInfo();
        info.SetType(DropDownObjects::kParamTypeFloat);
        info.SetMin(0.0f);
        info.SetMax(1.0f);
        param.SetValue(0.0f);
        list = std::make_unique<CGUISysParamDropDownList>(param);
        list->SetPosition({10, 10});
        list->SetSize({80, 22});
    }
    ~SysParamDropDownLists() override { list.reset(); }

    void Fill(int count) {
        ASSERT_TRUE(list->Create(content));
        for (int i = 0; i < count; ++i)
            list->AddItem(("Item " + std::to_string(i)).c_str());
        list->Invalidate();
        Platform::Desktop::PumpUntilIdle();
    }
    int Shown() const { return Platform::Desktop::DescribeComboBox(list->GetHandle())->selection; }

    DropDownObjects::CCaptureParam param;
    std::unique_ptr<CGUISysParamDropDownList> list;
};

} // namespace

TEST_F(SysParamDropDownLists, ShowsTheItemNearestThePositionWithoutFeedingBack) {
    struct SCase {
        float value;
        int item;
    };
    // trunc(p * 4 + 0.5) for five items.
    const SCase cases[] = {{0.0f, 0}, {0.6f, 2}, {1.0f, 4}, {0.124f, 0}, {0.125f, 1}, {0.874f, 3}, {0.9f, 4}};
    param.SetValue(0.6f);
    Fill(5);
    EXPECT_EQ(Shown(), 2) << "the owner's Invalidate shows the position";

    OrvikTest::CEventCounter changes(param.GetValueChangedEvent());
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.value);
        param.SetValue(row.value); // automation, a preset, another widget
        EXPECT_EQ(Shown(), row.item);
        EXPECT_EQ(param.GetValue(), row.value) << "showing the param never sets it";
    }
    EXPECT_EQ(changes.count, static_cast<int>(std::size(cases)));
    EXPECT_EQ(begins.count, 0);
}

TEST_F(SysParamDropDownLists, APickIsOneGestureSettingTheItemsPosition) {
    Fill(5);
    std::vector<std::string> log;
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent(), [&] { log.push_back("begin"); });
    OrvikTest::CEventCounter changes(param.GetValueChangedEvent(),
                                     [&] { log.push_back("value " + std::to_string(param.GetValue())); });
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent(), [&] { log.push_back("end"); });
    ASSERT_TRUE(Platform::Desktop::PickComboBoxItem(list->GetHandle(), 3));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 0.75f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "value " + std::to_string(0.75f), "end"}));
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(Shown(), 3);
}

TEST_F(SysParamDropDownLists, CancellingTheOpenListEndsTheGestureAndKeepsThePosition) {
    param.SetValue(0.25f);
    Fill(5);
    OrvikTest::CEventCounter changes(param.GetValueChangedEvent());
    ASSERT_TRUE(Platform::Desktop::OpenComboBoxList(list->GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    // A gesture begun by a pick is still open on the param; the cancel closes it.
    param.BeginCapture();
    ASSERT_TRUE(Platform::Desktop::CancelComboBoxList(list->GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 0.25f);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(SysParamDropDownLists, AKeyboardStepOnTheClosedListSetsThePositionWithoutAGesture) {
    param.SetValue(0.5f);
    Fill(5);
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    list->SetFocus(true);
    Platform::Desktop::PumpUntilIdle();
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_DOWN));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 0.75f);
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_UP));
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_UP));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 0.25f);
    EXPECT_EQ(begins.count, 0);
    EXPECT_EQ(ends.count, 0);
}

TEST_F(SysParamDropDownLists, ASingleItemStandsForEveryPositionAndSetsTheBottom) {
    param.SetValue(0.8f);
    Fill(1);
    EXPECT_EQ(Shown(), 0);
    for (const float value : {0.0f, 0.3f, 1.0f}) {
        param.SetValue(value);
        EXPECT_EQ(Shown(), 0) << value;
    }
    param.SetValue(0.6f);
    ASSERT_TRUE(Platform::Desktop::PickComboBoxItem(list->GetHandle(), 0));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_FALSE(param.IsCapturing());
}

TEST_F(SysParamDropDownLists, AnEmptyListShowsNothingAndChangesNothing) {
    param.SetValue(0.6f);
    Fill(0);
    EXPECT_EQ(Shown(), -1);
    param.SetValue(0.2f);
    EXPECT_EQ(Shown(), -1);
    OrvikTest::CEventCounter changes(param.GetValueChangedEvent());
    // The notifications a native list can still send: none of them moves the param.
    list->GetEventsHandler().OnSelectionEndOk();
    list->GetEventsHandler().OnSelectionChanged(-1);
    list->GetEventsHandler().OnSelectionChanged(2);
    list->GetEventsHandler().OnSelectionEndCancel();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(param.GetValue(), 0.2f);
    EXPECT_FALSE(param.IsCapturing());
}

TEST_F(SysParamDropDownLists, IntegerParamTakesTheItemOfItsValue) {
    DropDownObjects::IParamInfo& info = param.GetWritableInfo();
    info.SetType(DropDownObjects::kParamTypeInteger);
    info.SetMin(0.0f);
    info.SetMax(12.0f);
    param.SetValue(6.0f);
    list = std::make_unique<CGUISysParamDropDownList>(param); // bound to the new description
    Fill(13);
    EXPECT_EQ(Shown(), 6);
    ASSERT_TRUE(Platform::Desktop::PickComboBoxItem(list->GetHandle(), 9));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 9.0f);
}

TEST_F(SysParamDropDownLists, DeletedBeforeTheParamLeavesItsEvents) {
    Fill(3);
    list.reset();
    param.SetValue(1.0f); // reaches no deleted list
    EXPECT_EQ(param.GetValue(), 1.0f);
}
