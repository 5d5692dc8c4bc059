// Tests of the value wrappers of widget properties: each creation function binds the right members
// and events, owns a copy of the caller's description, converts written values as the setters
// need, and lets go of its target for good once disconnected.
#include "Orvik/DataModel/PropertyWrapper.h"

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphGraphics.h"
#include "Orvik/DataModel/GUIWidgets/GridGraphics.h"
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMapDrawer.h"
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraphGraphics.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/GUI/GUITestLightWidget.h"
#include "Orvik/Layout/LayoutOptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using namespace Orvik;
using DataModel::MakePropertyWrapper;
using DataModel::Objects::CParamInfo;

// A target with a change event and gesture members, as controls have.
class CGestureTarget {
public:
    float GetLevel() const { return m_level; }
    // Notifies on each call, even when the level stays the same, so a change count taken on this
    // event equals the number of setter calls that reached the target.
    void SetLevel(float level) {
        m_level = level;
        changed.Notify();
    }
    const char* GetLabel() const { return m_label; }
    // The call is counted apart from the event it fires, so a test can tell a member called twice
    // from an event relayed twice. The count goes up first, so a listener already sees the new
    // number.
    void Begin() {
        ++begins;
        beginEvent.Notify();
    }
    void End() {
        ++ends;
        endEvent.Notify();
    }

    // Public so that the tests can hand the providers' addresses straight to a wrapper. The tests
    // declare the target before its wrappers, and reverse destruction order then lets the wrappers
    // go first.
    Core::CEventProvider changed, beginEvent, endEvent;
    int begins = 0, ends = 0;

private:
    float m_level = 0.25f;
    const char* m_label = "label";
};

// The range 0 to 2 matches the three entries of the text list, counted from 0: a value of 2 reads
// "right", and the default of 1 reads "center".
CParamInfo AlignmentInfo() {
    CParamInfo info(1, 0.0f, 2.0f, 1.0f, "H Align", nullptr, nullptr, nullptr);
    info.SetValueToText(new DataModel::Objects::CEnumToText("left;center;right", 0), true);
    return info;
}

TEST(PropertyWrapperTest, FixedMembersBindTheRowsPropertyAndTruncateWrites) {
    Layout::CLayoutOptions options;
    // The explicit template argument names just the value type, which selects the property:
    // EHAlign the horizontal alignment, EVAlign the vertical one, float the flex. The target's
    // type comes from this pointer, hence the interface and not the concrete class.
    Layout::ILayoutOptions* target = &options;
    std::unique_ptr<DataModel::IPropertyParam> hAlign, vAlign, flex;
    {
        const CParamInfo info = AlignmentInfo();
        hAlign.reset(MakePropertyWrapper<Core::Align::EHAlign>(target, info));
        vAlign.reset(MakePropertyWrapper<Core::Align::EVAlign>(target, info));
        flex.reset(MakePropertyWrapper<float>(target, info));
    } // the caller's description is gone: the wrappers keep copies, formatter included
    // ValueToText allocates the text and the caller must free it with delete[]. The expectation
    // between the two does not end the test when it fails, so the text is released either way.
    char* text = nullptr;
    hAlign->GetInfo().GetValueToText().ValueToText(2.0f, &text);
    EXPECT_STREQ(text, "right");
    delete[] text;
    EXPECT_STREQ(hAlign->GetInfo().GetName(), "H Align");

    // Enumerations take the value cut towards zero: 2.7 becomes 2, where rounding would give 3,
    // and -0.9 becomes 0, where rounding or flooring would give -1. The float property keeps 2.7
    // whole, although the description's maximum is 2, so the range does not limit writes.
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
    // A write straight to the target passes the wrapper by, so the count stays at 1. The value
    // read afterwards is still the new 4, not the 3 written through the wrapper, because reading
    // asks the target.
    options.SetFlex(4.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(flex->GetValue(), 4.0f);
}

TEST(PropertyWrapperTest, DisconnectedWrapperReadsItsDefaultAndNeverTouchesTheTarget) {
    auto options = std::make_unique<Layout::CLayoutOptions>();
    options->SetFlex(9.0f);
    // The default of 5 differs from the target's 9, so each value read below shows whether it came
    // from the target or from the description.
    CParamInfo info(2, 0.0f, 100.0f, 5.0f, "Flex", nullptr, nullptr, nullptr);
    std::unique_ptr<DataModel::IPropertyParam> flex(
        MakePropertyWrapper<float>(static_cast<Layout::ILayoutOptions*>(options.get()), info));
    EXPECT_FLOAT_EQ(flex->GetValue(), 9.0f);
    // Must come before the target is destroyed: the wrapper was given a plain pointer and does not
    // keep the options alive.
    flex->Disconnect();
    options.reset(); // ASan reports any later use of the target
    EXPECT_FLOAT_EQ(flex->GetValue(), 5.0f);
    // A write after disconnecting is dropped rather than kept in the wrapper: the value read next
    // is still the default 5, not 1.
    flex->SetValue(1.0f);
    EXPECT_FLOAT_EQ(flex->GetValue(), 5.0f);
}

TEST(PropertyWrapperTest, ReadOnlyFormFollowsTheTargetsValueAndCaptureEvents) {
    CGestureTarget target;
    // With a getter and no setter the result is the const form of the property. Its capture state
    // then comes from the target's begin and end events, as it has no gesture members to call.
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
    // The call travels from the wrapper to the target's Begin, which fires beginEvent, which the
    // wrapper relays to its own listeners. If the wrapper also announced the gesture itself, the
    // count below would be 2.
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

// The rows over widgets, viewers and graphics, each with the members and events of its target.
TEST(PropertyWrapperTest, RowsOverWidgetsViewersAndGraphicsFollowTheirTargets) {
    GUITest::CTestLightWidget widget({10, 10});
    // The pointer has the interface's type so that it agrees with the member pointers, which are
    // taken from GUI::IObject and not from the concrete widget.
    GUI::IObject* object = &widget;
    std::unique_ptr<DataModel::IPropertyParam> opacity(
        MakePropertyWrapper(object, CParamInfo(), &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity, nullptr,
                            nullptr, &object->GetOpacityChangedEvent()));
    OrvikTest::CEventCounter opacityChanges(opacity->GetValueChangedEvent());
    opacity->SetValue(0.25f);
    EXPECT_FLOAT_EQ(widget.GetOpacity(), 0.25f);
    EXPECT_EQ(opacityChanges.count, 1); // the target's event, not a second one of the wrapper
    widget.SetOpacity(0.5f);
    EXPECT_EQ(opacityChanges.count, 2);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.5f);
    GUI::IWidgetBase* base = &widget;
    std::unique_ptr<DataModel::IConstPropertyParam> mouseOver(
        MakePropertyWrapper(base, CParamInfo(), &GUI::IWidgetBase::IsMouseOver, &base->GetMouseOverChangedEvent()));
    // A bool getter is read as a float: false gives 0, and in the other direction writing 1 to a
    // bool setter gives true.
    EXPECT_FLOAT_EQ(mouseOver->GetValue(), 0.0f);

    DataModel::Objects::CCaptureCurve curve;
    DataModel::Controls::CCurveViewer viewer(curve);
    DataModel::Controls::ICurveViewer* curveViewer = &viewer;
    std::unique_ptr<DataModel::IPropertyParam> vertical(
        MakePropertyWrapper(curveViewer, CParamInfo(), &DataModel::Controls::ICurveViewer::IsVertical,
                            &DataModel::Controls::ICurveViewer::SetVertical));
    vertical->SetValue(1.0f);
    EXPECT_TRUE(viewer.IsVertical());
    // Turned back because the graphics below share this viewer, and their expected x extra pixels
    // are worked out from the width.
    vertical->SetValue(0.0f);

    using DataModel::GUIWidgets::CCurveGraphics;
    CCurveGraphics graphics(&viewer);
    graphics.SetSize({200, 100});
    std::unique_ptr<DataModel::IConstPropertyParam> extraPixels(MakePropertyWrapper(
        &graphics, CParamInfo(), &CCurveGraphics::GetXExtraPixels, &graphics.GetExtraPixelsChangedEvent()));
    OrvikTest::CEventCounter extraChanges(extraPixels->GetValueChangedEvent());
    // At zoom 3 the content is 3 * 200 = 600 pixels wide, of which 200 fit in the graphics,
    // leaving the 400 extra pixels expected below.
    viewer.GetXConfig().SetZoom(3.0f);
    EXPECT_EQ(extraChanges.count, 1);
    EXPECT_FLOAT_EQ(extraPixels->GetValue(), 400.0f);
    std::unique_ptr<DataModel::IPropertyParam> antiAlias(
        MakePropertyWrapper(&graphics, CParamInfo(), &CCurveGraphics::IsAntiAlias, &CCurveGraphics::SetAntiAlias));
    antiAlias->SetValue(1.0f);
    EXPECT_TRUE(graphics.IsAntiAlias());

    using DataModel::GUIWidgets::CXYCurvesGraphics;
    CXYCurvesGraphics xyGraphics(&viewer, &viewer);
    std::unique_ptr<DataModel::IPropertyParam> style(MakePropertyWrapper(
        &xyGraphics, CParamInfo(), &CXYCurvesGraphics::GetGraphStyle, &CXYCurvesGraphics::SetGraphStyle));
    std::unique_ptr<DataModel::IPropertyParam> count(MakePropertyWrapper(
        &xyGraphics, CParamInfo(), &CXYCurvesGraphics::GetPositionsCount, &CXYCurvesGraphics::SetPositionsCount));
    style->SetValue(1.9f);
    EXPECT_EQ(xyGraphics.GetGraphStyle(), 1);
    // This is 2^31, one more than INT_MAX, and converting it to int directly would be undefined
    // behaviour. The expected result is the nearest int, INT_MAX. INT_MAX itself has no exact
    // float form and would round up to this same value.
    count->SetValue(2147483648.0f);
    EXPECT_EQ(xyGraphics.GetPositionsCount(), INT_MAX);
}

// The grids' and the colour map's extra pixels, read-only, follow the zoom of their axes.
TEST(PropertyWrapperTest, GridAndColourMapExtraPixelsFollowTheirAxes) {
    using DataModel::GUIWidgets::CGridGraphics;
    using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
    CParamInfo description;
    DataModel::Controls::CParamViewerConfig xAxis(description), yAxis(description);
    CGridGraphics grid(&xAxis, &yAxis);
    grid.SetSize({100, 50});
    std::unique_ptr<DataModel::IConstPropertyParam> gridY(
        MakePropertyWrapper(&grid, CParamInfo(), &CGridGraphics::GetYExtraPixels, &grid.GetExtraPixelsEvent()));
    OrvikTest::CEventCounter gridChanges(gridY->GetValueChangedEvent());
    // Zooming just the y axis to 2 makes the height 2 * 50 = 100, so 50 pixels are extra. The
    // event may fire more than once for one zoom, hence the lower bound on the count.
    yAxis.SetZoom(2.0f);
    EXPECT_GE(gridChanges.count, 1);
    EXPECT_FLOAT_EQ(gridY->GetValue(), 50.0f);

    DataModel::Objects::CCaptureSurface surface;
    DataModel::Controls::CSurfaceViewer viewer(surface);
    CGUISurfaceColorMapDrawer map(&viewer);
    map.SetSize({80, 40});
    std::unique_ptr<DataModel::IConstPropertyParam> mapX(MakePropertyWrapper(
        &map, CParamInfo(), &CGUISurfaceColorMapDrawer::GetXExtraPixels, &map.GetExtraPixelsEvent()));
    OrvikTest::CEventCounter mapChanges(mapX->GetValueChangedEvent());
    // The width of 80 grows to 1.5 * 80 = 120, which leaves 40 extra pixels.
    viewer.GetXConfig().SetZoom(1.5f);
    EXPECT_GE(mapChanges.count, 1);
    EXPECT_FLOAT_EQ(mapX->GetValue(), 40.0f);
}

} // namespace
