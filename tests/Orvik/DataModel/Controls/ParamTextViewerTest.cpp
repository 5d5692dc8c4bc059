// Tests of param text viewers and controls: the formatted text, what makes it change, and typed
// text turned into values.
#include "Orvik/DataModel/Controls/ParamTextViewer.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::DataModel::Controls::CParamTextControl;
using Orvik::DataModel::Controls::CParamTextViewer;
using Orvik::DataModel::Objects::CCaptureParam;
using OrvikTest::CEventCounter;
namespace Objects = Orvik::DataModel::Objects;

namespace {
// A live param of `type` over [min, max] with `unit`, holding `value`.
void Describe(CCaptureParam& param, int type, float min, float max, const char* unit, float value) {
    Objects::IParamInfo& info = param.GetWritableInfo();
    info.SetType(type);
    // The converter is made for the same type that was just set, so the value text fits the type
    // under test.
    info.SetValueToText(Objects::CreateDefaultValueToText(type), true);
    info.SetMin(min);
    info.SetMax(max);
    info.SetUnit(unit);
    param.SetValue(value);
}

// Every text the viewer announces, in order.
template <class Viewer> struct STextLog {
    explicit STextLog(Viewer& viewer)
        : changed(viewer.GetValueChangedEvent(), [this, &viewer] { texts.emplace_back(viewer.GetValue()); }) {}
    // Declared before the counter whose callback fills it, and holding copies: each entry is the
    // text as it was during the event, whatever the viewer shows later.
    std::vector<std::string> texts;
    CEventCounter changed;
};

class ParamTextFixture : public testing::Test {
protected:
    // The value 2 lies inside the range and away from both ends, so clamped results (0 or 10) and
    // an untouched value are easy to tell apart in the tests below.
    ParamTextFixture() { Describe(param, Objects::kParamTypeFloat, 0.0f, 10.0f, "dB", 2.0f); }
    CCaptureParam param;
};
} // namespace

TEST(ParamTextViewer, ChoosesTheValueFormatByTheTypeOnce) {
    struct SCase {
        int type;
        const char* format;
    };
    const SCase cases[] = {{Objects::kParamTypeBoolean, "%.0f"},
                           {Objects::kParamTypeInteger, "%.0f"},
                           {Objects::kParamTypeFloat, "%.1f"},
                           {Objects::kParamTypeTrigger, "%.0f"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        CCaptureParam param;
        Describe(param, c.type, 0.0f, 10.0f, "", 0.0f);
        // The format is picked here, from the type the param has when the viewer is built. The
        // param must therefore be described first; a later change of type leaves the format alone.
        CParamTextViewer viewer(&param);
        EXPECT_STREQ(viewer.GetFormatter().GetValueFormat(), c.format);
        param.GetWritableInfo().SetType(Objects::kParamTypeFloat); // not chosen again
        EXPECT_STREQ(viewer.GetFormatter().GetValueFormat(), c.format);
    }
}

TEST_F(ParamTextFixture, ShowsTheDescriptionsValueTextAndUnit) {
    CParamTextViewer viewer(&param);
    // By default the number is the description's own text, with two decimals and followed by the
    // unit.
    EXPECT_STREQ(viewer.GetValue(), "2.00 dB");
    // {value} stands for the number in the formatter's own format, %.1f for a float, which is why
    // one decimal is left and the unit is gone.
    viewer.GetFormatter().SetContent("{value}");
    EXPECT_STREQ(viewer.GetValue(), "2.0");
}

TEST_F(ParamTextFixture, ShowsEnumerationNames) {
    CCaptureParam mode;
    Describe(mode, Objects::kParamTypeInteger, 0.0f, 2.0f, "", 1.0f);
    // The names are separated by semicolons and counted from 0 here, so the value 1 selects the
    // second one, Mono.
    mode.GetWritableInfo().SetValueToText(new Objects::CEnumToText("Stereo;Mono;Mid-Side", 0), true);
    CParamTextViewer viewer(&mode);
    // The space at the end is the one that stands between value and unit, as in "2.00 dB".
    EXPECT_STREQ(viewer.GetValue(), "Mono ");
}

TEST_F(ParamTextFixture, AnnouncesOnlyADifferentText) {
    CParamTextViewer viewer(&param);
    STextLog<CParamTextViewer> log(viewer);
    param.SetValue(2.001f); // formats the same
    param.SetValue(3.0f);
    param.GetWritableInfo().SetUnit("Hz");
    // Three changes give two texts. The viewer compares the formatted text and not the value, so
    // 2.001 is silent, while a new unit is announced although the value stayed the same.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"3.00 dB", "3.00 Hz"}));
}

TEST_F(ParamTextFixture, RelaysTheParamsCaptures) {
    CParamTextViewer viewer(&param);
    CEventCounter begun(viewer.GetBeginCaptureEvent());
    CEventCounter ended(viewer.GetEndCaptureEvent());
    param.BeginCapture();
    EXPECT_TRUE(viewer.IsCapturing());
    param.EndCapture();
    EXPECT_FALSE(viewer.IsCapturing());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ended.count, 1);
}

TEST_F(ParamTextFixture, ConnectFollowsAnotherParam) {
    CCaptureParam other;
    Describe(other, Objects::kParamTypeFloat, 0.0f, 100.0f, "%", 50.0f);
    CParamTextViewer viewer(&param);
    viewer.Connect(&other);
    EXPECT_STREQ(viewer.GetValue(), "50.00 %");
    EXPECT_EQ(viewer.GetParam(), &other);
    // The viewer listens to the param's value and to its description, and both connections have to
    // move. Each is tried on the old param, and neither may alter the shown text.
    param.SetValue(7.0f);
    param.GetWritableInfo().SetUnit("s");
    EXPECT_STREQ(viewer.GetValue(), "50.00 %");
}

TEST_F(ParamTextFixture, ParsesTypedTextIntoTheClampedValue) {
    struct SCase {
        const char* typed;
        float value;
    };
    // Leading spaces and a sign are accepted, and reading stops at the first character that cannot
    // continue the number. An unfinished exponent is dropped ("3e+" is 3), and "0x8" is the 0
    // before the x. A number too large for a float still clamps to the end on its side. Text
    // without digits in front, including "inf" and "nan", writes nothing.
    const SCase cases[] = {
        {"12.5 dB", 10.0f}, {"-3", 0.0f},  {"  4.5e0x", 4.5f}, {"+.5", 0.5f},    {"7.", 7.0f},  {"1e", 1.0f},
        {"3e+", 3.0f},      {"0x8", 0.0f}, {"1e999", 10.0f},   {"-1e999", 0.0f}, {"abc", 2.0f}, {"", 2.0f},
        {"inf", 2.0f},      {"nan", 2.0f}, {"-", 2.0f},        {".", 2.0f},      {"e5", 2.0f},  {"6,5", 6.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts again from 2. No typed number in the table gives 2, so that result can
        // only mean that nothing was written.
        param.SetValue(2.0f);
        CParamTextControl control(&param);
        control.SetValue(c.typed);
        EXPECT_EQ(param.GetValue(), c.value);
    }
    param.SetValue(2.0f);
    CParamTextControl control(&param);
    // A null text is treated like one without a number and leaves the value alone.
    control.SetValue(nullptr);
    EXPECT_EQ(param.GetValue(), 2.0f);
}

TEST_F(ParamTextFixture, ListenersSeeTheTypedTextThenTheFormattedOne) {
    CParamTextControl control(&param);
    STextLog<CParamTextControl> log(control);
    control.SetValue("oops");
    // The typed text is announced even when it is not a number. The formatted text then replaces
    // it, so the control does not keep showing something the param does not hold.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"oops", "2.00 dB"}));
    log.texts.clear();
    control.SetValue(nullptr);
    // Listeners see an empty text for null, so they can build a string from it without a check of
    // their own.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"", "2.00 dB"}));
    log.texts.clear();
    control.SetValue("2"); // the param's own value: no change, only the text is formatted
    EXPECT_EQ(log.texts, (std::vector<std::string>{"2", "2.00 dB"}));
    log.texts.clear();
    // A number that changes the param: its change formats the text at once, before the event
    // that announces the typed text, so both events show the formatted text.
    control.SetValue("12.5 dB");
    // The number is clamped to the maximum before it is formatted, so 12.50 never appears.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"10.00 dB", "10.00 dB"}));
    EXPECT_STREQ(control.GetValue(), "10.00 dB");
}

TEST_F(ParamTextFixture, TheShownTextWrittenBackRaisesOneEventAndTakesTheShownValue) {
    param.SetValue(2.004f);
    CParamTextControl control(&param);
    STextLog<CParamTextControl> log(control);
    // The argument is the pointer the control itself handed out, so SetValue must cope with text
    // that may lie in its own storage.
    control.SetValue(control.GetValue()); // "2.00 dB"
    // The text is read as 2, which moves the param from 2.004 to 2. Both values format as "2.00
    // dB", so the param's change adds no event to the one for the typed text.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"2.00 dB"}));
    EXPECT_EQ(param.GetValue(), 2.0f);
}

TEST_F(ParamTextFixture, ForwardsCapturesToTheParam) {
    CParamTextControl control(&param);
    control.BeginCapture();
    EXPECT_TRUE(param.IsCapturing());
    EXPECT_TRUE(control.IsCapturing());
    control.EndCapture();
    EXPECT_FALSE(param.IsCapturing());
}

TEST_F(ParamTextFixture, ConnectMovesTheWrites) {
    CCaptureParam other;
    Describe(other, Objects::kParamTypeFloat, 0.0f, 100.0f, "", 0.0f);
    CParamTextControl control(&param);
    control.Connect(&other);
    EXPECT_EQ(control.GetParam(), &other);
    // 42 fits the new param's 0..100 but would be clamped to 10 by the old range, so the result
    // shows that both the write and its limits moved.
    control.SetValue("42");
    EXPECT_EQ(other.GetValue(), 42.0f);
    EXPECT_EQ(param.GetValue(), 2.0f);
}

TEST_F(ParamTextFixture, ReadsNumbersInTheClassicLocaleWhateverTheProcessLocale) {
    OrvikTest::CCommaDecimalLocale comma;
    // The locale has to be active before the control reads or formats anything. Without such a
    // locale the test would show nothing, so it is skipped and not counted as passed.
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    CParamTextControl control(&param);
    // A conversion that follows the process locale, such as strtof, would stop at the point here
    // and read 3.
    control.SetValue("3.5");
    EXPECT_EQ(param.GetValue(), 3.5f);
    // The way back is checked too: formatting must also write a point, or the shown text could not
    // be typed in again.
    EXPECT_STREQ(control.GetValue(), "3.50 dB");
    control.SetValue("6,5"); // the comma ends the number
    EXPECT_EQ(param.GetValue(), 6.0f);
}
