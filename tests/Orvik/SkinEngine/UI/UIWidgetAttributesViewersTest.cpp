// Tests of the viewer readers of the skin UI reader: the control behaviour of each axis of curve and
// surface viewers and of param viewers, the orientation of curve viewers, and the params a skin
// refers to: a curve viewer's orientation and a param viewer's position.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;
using DataModel::Controls::CCurveViewer;
using DataModel::Controls::CParamControl;
using DataModel::Controls::CSurfaceViewer;
using DataModel::Controls::IParamViewerConfig;

// A reader whose pre-parse saw the skin refer to the viewer params of the ids "g", "s" and "m".
class UIWidgetAttributesViewersTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreParseSkin(R"(<PARAM_TEXT param_id="g.orientation"/><PARAM_TEXT param_id="g.c_orientation"/>
<PARAM_TEXT param_id="g.c_x_zoom"/><PARAM_TEXT param_id="s.z_offset"/><PARAM_TEXT param_id="m.value"/>
<PARAM_TEXT param_id="m.zoom"/>)"));
        param.GetWritableInfo().SetMax(10.0f);
    }
    // The model lets go of the viewers before they go.
    ~UIWidgetAttributesViewersTest() override { data.Clear(); }

    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }
    SkinEngine::IConstParam* ReadOnlyParam(const char* id) { return Model().GetObjects()->FindReadOnlyParam(id); }

    DataModel::Objects::CCaptureCurve curve;
    DataModel::Objects::CCaptureSurface surface;
    DataModel::Objects::CCaptureParam param;
    CCurveViewer curveViewer{curve};
    CCurveViewer secondCurveViewer{curve};
    CCurveViewer thirdCurveViewer{curve};
    CSurfaceViewer surfaceViewer{surface};
    CSurfaceViewer secondSurfaceViewer{surface};
    CParamControl control{param};
};

TEST_F(UIWidgetAttributesViewersTest, CurveViewersReadBothAxesAndTheirOrientation) {
    struct SCase {
        const char* prefix;
        std::vector<std::pair<const char*, const char*>> attributes;
        float xZoom, yOffset;
        bool vertical;
    };
    const std::vector<SCase> cases = {
        {nullptr, {}, 1.0f, 0.0f, false},
        {nullptr, {{"x_zoom", "2"}, {"y_offset", "0.5"}, {"orientation", "vertical"}}, 2.0f, 0.5f, true},
        {nullptr, {{"orientation", "Vertical"}}, 1.0f, 0.0f, false},
        // The name prefix goes before the axis prefix; the orientation attribute has none.
        {"c_",
         {{"c_x_zoom", "3"}, {"x_zoom", "5"}, {"c_y_offset", "0.25"}, {"orientation", "vertical"}},
         3.0f,
         0.25f,
         true},
        {"c_", {{"c_orientation", "vertical"}}, 1.0f, 0.0f, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.prefix != nullptr ? test.prefix : "") + std::to_string(test.attributes.size()));
        // Every setting is written, whatever the viewer had.
        curveViewer.SetVertical(!test.vertical);
        curveViewer.GetXConfig().SetZoom(7.0f);
        curveViewer.GetYConfig().SetOffset(0.75f);
        EXPECT_TRUE(
            reader->ReadCurveViewerAttributes(curveViewer, OrvikTest::MakeAttributeSet(test.attributes), test.prefix));
        EXPECT_FLOAT_EQ(curveViewer.GetXConfig().GetZoom(), test.xZoom);
        EXPECT_FLOAT_EQ(curveViewer.GetYConfig().GetOffset(), test.yOffset);
        EXPECT_EQ(curveViewer.IsVertical(), test.vertical);
    }
}

TEST_F(UIWidgetAttributesViewersTest, TheOrientationParamIsAWritableTwoStateParamNamedByItsWholeId) {
    ASSERT_TRUE(reader->ReadCurveViewerAttributes(
        curveViewer, OrvikTest::MakeAttributes({{"id", "g"}, {"orientation", "vertical"}})));
    SkinEngine::IParam* orientation = Param("g.orientation");
    ASSERT_NE(orientation, nullptr);
    const DataModel::Objects::IConstParamInfo& info = orientation->GetInfo();
    EXPECT_STREQ(info.GetName(), "g.orientation");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
    EXPECT_FLOAT_EQ(info.GetDefault(), 1.0f);
    for (const auto& [value, text] : {std::pair{0.0f, "horizontal"}, std::pair{1.0f, "vertical"}}) {
        char* written = nullptr;
        info.GetValueToText().ValueToText(value, &written);
        EXPECT_STREQ(written, text);
        delete[] written;
    }
    // The viewer has no change event: writes through the param announce themselves, changes made
    // by other code are not announced.
    OrvikTest::CEventCounter changes(orientation->GetValueChangedEvent());
    orientation->SetValue(0.0f);
    EXPECT_FALSE(curveViewer.IsVertical());
    EXPECT_EQ(changes.count, 1);
    curveViewer.SetVertical(true);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(orientation->GetValue(), 1.0f);

    // With a name prefix the prefix is in the param's name, and in the axis params'.
    ASSERT_TRUE(reader->ReadCurveViewerAttributes(secondCurveViewer,
                                                  OrvikTest::MakeAttributes({{"id", "g"}, {"c_x_zoom", "4"}}), "c_"));
    ASSERT_NE(Param("g.c_orientation"), nullptr);
    ASSERT_NE(Param("g.c_x_zoom"), nullptr);
    EXPECT_FLOAT_EQ(Param("g.c_x_zoom")->GetValue(), 4.0f);
    EXPECT_FLOAT_EQ(Param("g.c_orientation")->GetValue(), 0.0f);
    // Its refusal, or an axis param's, makes the reader false with the settings applied.
    EXPECT_FALSE(reader->ReadCurveViewerAttributes(
        thirdCurveViewer, OrvikTest::MakeAttributes({{"id", "g"}, {"c_x_zoom", "6"}, {"orientation", "vertical"}}),
        "c_"));
    EXPECT_FLOAT_EQ(thirdCurveViewer.GetXConfig().GetZoom(), 6.0f);
    EXPECT_TRUE(thirdCurveViewer.IsVertical());
    EXPECT_FLOAT_EQ(Param("g.c_x_zoom")->GetValue(), 4.0f);
}

TEST_F(UIWidgetAttributesViewersTest, SurfaceViewersReadTheirThreeAxes) {
    ASSERT_TRUE(reader->ReadSurfaceViewerAttributes(
        surfaceViewer,
        OrvikTest::MakeAttributes({{"id", "s"}, {"x_zoom", "2"}, {"y_zoom", "3"}, {"z_offset", "0.5"}})));
    EXPECT_FLOAT_EQ(surfaceViewer.GetXConfig().GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(surfaceViewer.GetYConfig().GetZoom(), 3.0f);
    EXPECT_FLOAT_EQ(surfaceViewer.GetZConfig().GetOffset(), 0.5f);
    ASSERT_NE(Param("s.z_offset"), nullptr);
    // Only one refused axis param is enough for false.
    EXPECT_FALSE(reader->ReadSurfaceViewerAttributes(secondSurfaceViewer,
                                                     OrvikTest::MakeAttributes({{"id", "s"}, {"z_offset", "0.25"}})));
    EXPECT_FLOAT_EQ(secondSurfaceViewer.GetZConfig().GetOffset(), 0.25f);
}

TEST_F(UIWidgetAttributesViewersTest, TheValueParamIsTheViewersPositionReadOnlyWithItsGestures) {
    param.SetValue(2.5f);
    ASSERT_TRUE(reader->ReadParamViewerAttributes(control, OrvikTest::MakeAttributes({{"id", "m"}, {"zoom", "2"}})));
    // The viewer's own behaviour is read without prefix.
    EXPECT_FLOAT_EQ(control.GetZoom(), 2.0f);
    ASSERT_NE(Param("m.zoom"), nullptr);

    EXPECT_EQ(Param("m.value"), nullptr);
    SkinEngine::IConstParam* value = ReadOnlyParam("m.value");
    ASSERT_NE(value, nullptr);
    const DataModel::Objects::IConstParamInfo& info = value->GetInfo();
    EXPECT_STREQ(info.GetName(), "m.value");
    EXPECT_EQ(info.GetType(), 2);
    EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
    const float position = control.GetPosition();
    EXPECT_FLOAT_EQ(info.GetDefault(), position);
    EXPECT_FLOAT_EQ(value->GetValue(), position);

    OrvikTest::CEventCounter changes(value->GetValueChangedEvent());
    OrvikTest::CEventCounter begins(value->GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(value->GetEndCaptureEvent());
    control.BeginUserCapture();
    param.SetValue(7.5f);
    control.EndUserCapture();
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    EXPECT_GE(changes.count, 1);
    EXPECT_NE(control.GetPosition(), position);
    EXPECT_FLOAT_EQ(value->GetValue(), control.GetPosition());
}

TEST_F(UIWidgetAttributesViewersTest, TheConfigBehaviourReaderReadsAConfigurationWhenThereIsOne) {
    IParamViewerConfig& config = curveViewer.GetYConfig();
    EXPECT_TRUE(
        reader->ReadViewerConfigBehaviour(&config, OrvikTest::MakeAttributes({{"p_zoom", "3"}, {"zoom", "5"}}), "p_"));
    EXPECT_FLOAT_EQ(config.GetZoom(), 3.0f);
    EXPECT_TRUE(
        reader->ReadViewerConfigBehaviour(nullptr, OrvikTest::MakeAttributes({{"id", "m"}, {"zoom", "3"}}), nullptr));
    EXPECT_EQ(Param("m.zoom"), nullptr);
}

} // namespace
