// Tests of the value wrappers of widget properties: each creation function binds the right members
// and events, owns a copy of the caller's description, converts written values as the setters
// need, and lets go of its target for good once disconnected.
#include "Orvik/DataModel/PropertyWrapper.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/Layout/LayoutOptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Orvik;
using DataModel::MakePropertyWrapper;
using DataModel::Objects::CParamInfo;

// A target with a change event and gesture members, as controls have.
class CGestureTarget {
public:
    float GetLevel() const { return m_level; }
    void SetLevel(float level) {
        m_level = level;
        changed.Notify();
    }
    const char* GetLabel() const { return m_label; }
    void Begin() {
        ++begins;
        beginEvent.Notify();
    }
    void End() {
        ++ends;
        endEvent.Notify();
    }

    Core::CEventProvider changed, beginEvent, endEvent;
    int begins = 0, ends = 0;

private:
    float m_level = 0.25f;
    const char* m_label = "label";
};

CParamInfo AlignmentInfo() {
    CParamInfo info(1, 0.0f, 2.0f, 1.0f, "H Align", nullptr, nullptr, nullptr);
    info.SetValueToText(new DataModel::Objects::CEnumToText("left;center;right", 0), true);
    return info;
}

TEST(PropertyWrapperTest, FixedMembersBindTheRowsPropertyAndTruncateWrites) {
    Layout::CLayoutOptions options;
    Layout::ILayoutOptions* target = &options;
    std::unique_ptr<DataModel::IPropertyParam> hAlign, vAlign, flex;
    {
        const CParamInfo info = AlignmentInfo();
        hAlign.reset(MakePropertyWrapper<Core::Align::EHAlign>(target, info));
        vAlign.reset(MakePropertyWrapper<Core::Align::EVAlign>(target, info));
        flex.reset(MakePropertyWrapper<float>(target, info));
    } // the caller's description is gone: the wrappers keep copies, formatter included
    char* text = nullptr;
    hAlign->GetInfo().GetValueToText().ValueToText(2.0f, &text);
    EXPECT_STREQ(text, "right");
    delete[] text;
    EXPECT_STREQ(hAlign->GetInfo().GetName(), "H Align");

    hAlign->SetValue(2.7f);
    vAlign->SetValue(-0.9f);
    flex->SetValue(2.7f);
    EXPECT_EQ(options.GetHorizontalAlignment(), 2);
    EXPECT_EQ(options.GetVerticalAlignment(), 0);
    EXPECT_FLOAT_EQ(options.GetFlex(), 2.7f);
    // Any int reaches an enumeration setter, unclamped and without undefined behaviour.
    hAlign->SetValue(7.0f);
    EXPECT_EQ(options.GetHorizontalAlignment(), 7);
    hAlign->SetValue(-1.0f);
    EXPECT_EQ(options.GetHorizontalAlignment(), -1);
}

TEST(PropertyWrapperTest, WithoutTargetEventOnlyWritesThroughTheParamAreAnnounced) {
    Layout::CLayoutOptions options;
    std::unique_ptr<DataModel::IPropertyParam> flex(
        MakePropertyWrapper<float>(static_cast<Layout::ILayoutOptions*>(&options), CParamInfo()));
    OrvikTest::CEventCounter changes(flex->GetValueChangedEvent());
    flex->SetValue(3.0f);
    EXPECT_EQ(changes.count, 1);
    options.SetFlex(4.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(flex->GetValue(), 4.0f);
}

TEST(PropertyWrapperTest, DisconnectedWrapperReadsItsDefaultAndNeverTouchesTheTarget) {
    auto options = std::make_unique<Layout::CLayoutOptions>();
    options->SetFlex(9.0f);
    CParamInfo info(2, 0.0f, 100.0f, 5.0f, "Flex", nullptr, nullptr, nullptr);
    std::unique_ptr<DataModel::IPropertyParam> flex(
        MakePropertyWrapper<float>(static_cast<Layout::ILayoutOptions*>(options.get()), info));
    EXPECT_FLOAT_EQ(flex->GetValue(), 9.0f);
    flex->Disconnect();
    options.reset(); // ASan reports any later use of the target
    EXPECT_FLOAT_EQ(flex->GetValue(), 5.0f);
    flex->SetValue(1.0f);
    EXPECT_FLOAT_EQ(flex->GetValue(), 5.0f);
}

TEST(PropertyWrapperTest, ReadOnlyFormFollowsTheTargetsValueAndCaptureEvents) {
    CGestureTarget target;
    std::unique_ptr<DataModel::IConstPropertyParam> level(MakePropertyWrapper(
        &target, CParamInfo(), &CGestureTarget::GetLevel, &target.changed, &target.beginEvent, &target.endEvent));
    OrvikTest::CEventCounter changes(level->GetValueChangedEvent());
    OrvikTest::CEventCounter begins(level->GetBeginCaptureEvent());
    target.SetLevel(0.75f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(level->GetValue(), 0.75f);
    target.Begin();
    EXPECT_EQ(begins.count, 1);
    EXPECT_TRUE(level->IsCapturing());
    target.End();
    EXPECT_FALSE(level->IsCapturing());
    // The read-only form with no event at all.
    std::unique_ptr<DataModel::IConstPropertyParam> quiet(
        MakePropertyWrapper(&target, CParamInfo(), &CGestureTarget::GetLevel, nullptr));
    EXPECT_FLOAT_EQ(quiet->GetValue(), 0.75f);
}

TEST(PropertyWrapperTest, WritableFormCallsTheGivenMembersOnce) {
    CGestureTarget target;
    std::unique_ptr<DataModel::IPropertyParam> level(MakePropertyWrapper(
        &target, CParamInfo(), &CGestureTarget::GetLevel, &CGestureTarget::SetLevel, &CGestureTarget::Begin,
        &CGestureTarget::End, &target.changed, &target.beginEvent, &target.endEvent));
    OrvikTest::CEventCounter changes(level->GetValueChangedEvent());
    OrvikTest::CEventCounter begins(level->GetBeginCaptureEvent());
    level->BeginCapture();
    level->SetValue(0.5f);
    level->EndCapture();
    EXPECT_EQ(target.begins, 1);
    EXPECT_EQ(target.ends, 1);
    EXPECT_EQ(begins.count, 1); // the target's event, relayed once
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(target.GetLevel(), 0.5f);
}

TEST(PropertyWrapperTest, TextFormHandsOnTheTargetsText) {
    CGestureTarget target;
    DataModel::Objects::CStringInfo info;
    info.SetName("Renderer");
    std::unique_ptr<DataModel::IConstPropertyString> label(
        MakePropertyWrapper(&target, info, &CGestureTarget::GetLabel));
    EXPECT_STREQ(label->GetValue(), "label");
    EXPECT_STREQ(label->GetInfo().GetName(), "Renderer");
}

} // namespace
