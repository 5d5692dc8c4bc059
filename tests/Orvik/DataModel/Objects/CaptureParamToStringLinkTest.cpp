// Tests of the param-to-string link: the text of the source value with its description's unit,
// rewritten when the formatter's settings change.
#include "Orvik/DataModel/Objects/CaptureParamToStringLink.h"

#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/DataModel/RangedParam.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::Objects;
using OrvikTest::CEventCounter;
using OrvikTest::CRangedParam;

namespace {

// The fixture holds a source param at -12.4 with a unit and a whole-number format of its own, plus
// a destination string and a link that starts unconnected. Each test connects the source first and
// the destination second, then enables the link, changes a setting or changes the source, and
// reads the destination. The source's format makes the origin of a text visible: -12 is the
// source's own rendering, while -12.4 or -12.40 comes from the link's settings. The link is
// declared last, so it is destroyed before the two objects it is connected to.
class CaptureParamToStringLink : public testing::Test {
protected:
    CaptureParamToStringLink() {
        source.GetWritableInfo().SetUnit("dB");
        source.GetWritableInfo().SetValueToText(new CParamValueToText("%.0f", "{value}"), true);
    }

    CRangedParam source{-60.0f, 0.0f, -12.4f};
    CCaptureString destination;
    CCaptureParamToStringLink link;
};

} // namespace

TEST_F(CaptureParamToStringLink, WritesTheSourcesOwnTextAndUnit) {
    link.Connect(&source);
    link.ConnectDestination(&destination);
    link.SetEnabled(true);
    EXPECT_STREQ(destination.GetValue(), "-12 dB");
    source.SetValue(-3.0f);
    EXPECT_STREQ(destination.GetValue(), "-3 dB");
}

TEST_F(CaptureParamToStringLink, AChangedSettingRewritesTheDestinationAtOnce) {
    link.Connect(&source);
    link.ConnectDestination(&destination);
    // This content takes over from the source's own text, so the decimal of -12.4 reappears and
    // the unit follows without a space.
    link.GetFormatter().SetContent("{value}{unit}");
    EXPECT_STREQ(destination.GetValue(), "-12.4dB"); // also while disabled
    link.GetFormatter().SetValueFormat("%.2f");
    EXPECT_STREQ(destination.GetValue(), "-12.40dB");
}

TEST_F(CaptureParamToStringLink, AModifyOnlyLinkIgnoresSettingsAndWritesOnTheNextChange) {
    link.SetModifyOnly(true);
    link.Connect(&source);
    link.ConnectDestination(&destination);
    link.SetEnabled(true);
    link.GetFormatter().SetValueFormat("%.3f");
    EXPECT_STREQ(destination.GetValue(), "");
    source.SetValue(-6.0f);
    // The source's own text still arrives, -6 and not -6.000, although the format was set before.
    EXPECT_STREQ(destination.GetValue(), "-6 dB");
}

TEST_F(CaptureParamToStringLink, DisconnectingTheSourceForgetsItsDescription) {
    link.Connect(&source);
    link.ConnectDestination(&destination);
    link.Connect(nullptr);
    const char* unit = link.GetFormatter().GetDescription().GetUnit();
    // Null and empty both count as no unit. The minimum checked next falls back from the source's
    // -60 to 0.
    EXPECT_TRUE(unit == nullptr || *unit == '\0');
    EXPECT_EQ(link.GetFormatter().GetDescription().GetMin(), 0.0f);
}
