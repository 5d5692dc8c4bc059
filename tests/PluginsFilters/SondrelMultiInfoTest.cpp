// Tests of the analyzer core's static descriptions: the twelve parameters, the two inputs, the
// twelve curves with their axes, and the core's product description, text for text.
#include "PluginsFilters/SondrelMultiInfo.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <string>

using OrvikTest::FormatWith;

namespace {

// Null and "" both come out as an empty string here, so a description may leave a text unset or
// empty and still match. Going through std::string also makes EXPECT_EQ compare characters, where
// two const char* values would be compared as addresses.
std::string InfoText(const char* text) { return text != nullptr ? text : ""; }

} // namespace

// Rows are matched to parameters by position: row i is checked against GetAt(i). A parameter that
// is inserted or moved therefore needs its row inserted or moved in the same way, and its kParam
// index has to follow.
TEST(SondrelMultiInfo, DescribesTheTwelveParametersExactly) {
    struct SCase {
        const char* name;
        int type;
        float min;
        float max;
        float defaultValue;
        const char* unit;
        const char* comment;
        // Samples carry a fraction where the rounding matters: 12.6 must print as "13", 7.5 as "8"
        // and -119.6 as "-120". The unit is not part of the formatted text.
        float sample;           // a value to format
        const char* sampleText; // its text
    };
    const SCase cases[] = {
        {"Precision", 1, 1, 10, 5, "", "Precision of the audio to frequencies transform.", 5.4f, "5"},
        {"Speed", 2, 0, 200, 100, "%", "", 12.6f, "13"},
        {"Attack", 2, 0, 5000, 0, "ms", "", 0.4f, "0"},
        {"Release", 2, 0, 5000, 300, "ms", "", 300.2f, "300"},
        {"Peak Reset", 2, 0, 60, 0, "dB/s", "", 7.5f, "8"},
        {"Abs Threshold", 2, -120, 0, -120, "dB", "", -119.6f, "-120"},
        {"Rel Threshold", 2, 0, 100, 0, "%", "", 33.3f, "33"},
        {"Slope", 2, -10, 10, 0, "dB/oct", "", -2.25f, "-2"},
        {"Offset", 2, -40, 40, 0, "dB", "", 3.0f, "3"},
        {"Reset Peak", 3, 0, 1, 0, "", "", 1.0f, "1"},
        {"Reset Average", 3, 0, 1, 0, "", "", 0.0f, "0"},
        {"Stereo Mode", 1, 0, 2, 0, "", "", 2.0f, "Mid-Side"},
    };
    const auto& infos = PluginsFilters::GetSondrelMultiParamsInfo();
    // The loop below runs to the table's own count and indexes cases with it, so a wrong count has
    // to end the test here. A new parameter needs a new row as well as a larger constant.
    ASSERT_EQ(infos.GetCount(), PluginsFilters::kSondrelMultiParamsCount);
    for (int i = 0; i < infos.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const SCase& expected = cases[i];
        const auto& info = *infos.GetAt(i);
        EXPECT_EQ(InfoText(info.GetName()), expected.name);
        EXPECT_EQ(info.GetType(), expected.type);
        EXPECT_EQ(info.GetMin(), expected.min);
        EXPECT_EQ(info.GetMax(), expected.max);
        EXPECT_EQ(info.GetDefault(), expected.defaultValue);
        EXPECT_EQ(InfoText(info.GetUnit()), expected.unit);
        EXPECT_EQ(InfoText(info.GetComment()), expected.comment);
        // The last row shows that the formatter belongs to the parameter: Stereo Mode turns 2.0
        // into a mode name where the others print a whole number.
        EXPECT_EQ(FormatWith(info.GetValueToText(), expected.sample), expected.sampleText);
    }
}

TEST(SondrelMultiInfo, NamesTheStereoModes) {
    // The index constant picks the parameter, so this also fails if kParamStereoMode stops
    // pointing at the entry that has the mode names.
    const auto& mode = *PluginsFilters::GetSondrelMultiParamsInfo().GetAt(PluginsFilters::kParamStereoMode);
    EXPECT_EQ(FormatWith(mode.GetValueToText(), 0.0f), "Stereo");
    EXPECT_EQ(FormatWith(mode.GetValueToText(), 1.0f), "Mono");
    EXPECT_EQ(FormatWith(mode.GetValueToText(), 2.0f), "Mid-Side");
}

TEST(SondrelMultiInfo, DescribesTheTwelveCurvesWithFrequencyAndGainAxes) {
    // Four groups of three in index order: Instant, Max and Average for (1), then for (2), (Avg)
    // and (Max). The curve index constants rely on the same order.
    const char* const names[] = {
        "Instant Spectrum(1)",   "Max Spectrum(1)",       "Average Spectrum(1)",   "Instant Spectrum(2)",
        "Max Spectrum(2)",       "Average Spectrum(2)",   "Instant Spectrum(Avg)", "Max Spectrum(Avg))",
        "Average Spectrum(Avg)", "Instant Spectrum(Max)", "Max Spectrum(Max)",     "Average Spectrum(Max)",
    };
    const auto& curves = PluginsFilters::GetSondrelMultiCurvesInfo();
    ASSERT_EQ(curves.GetCount(), PluginsFilters::kSondrelMultiCurvesCount);
    for (int i = 0; i < curves.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const auto& curve = *curves.GetAt(i);
        EXPECT_EQ(InfoText(curve.GetName()), names[i]);
        EXPECT_EQ(InfoText(curve.GetComment()), "");

        const auto& x = curve.GetXInfo();
        EXPECT_EQ(InfoText(x.GetName()), "Frequency");
        EXPECT_EQ(x.GetType(), 2);
        EXPECT_EQ(InfoText(x.GetUnit()), "Hz");
        EXPECT_EQ(x.GetMin(), 10.0f);
        EXPECT_EQ(x.GetMax(), 22000.0f);
        EXPECT_EQ(x.GetDefault(), 10.0f);
        EXPECT_EQ(InfoText(x.GetComment()), "");
        // Axis values keep two decimals, unlike the parameters: 1000.126 becomes "1000.13".
        EXPECT_EQ(FormatWith(x.GetValueToText(), 1000.126f), "1000.13");

        const auto& y = curve.GetYInfo();
        EXPECT_EQ(InfoText(y.GetName()), "Gain");
        EXPECT_EQ(y.GetType(), 2);
        EXPECT_EQ(InfoText(y.GetUnit()), "dB");
        EXPECT_EQ(y.GetMin(), -120.0f);
        EXPECT_EQ(y.GetMax(), 0.0f);
        EXPECT_EQ(y.GetDefault(), -120.0f);
        EXPECT_EQ(InfoText(y.GetComment()), "");
        EXPECT_EQ(FormatWith(y.GetValueToText(), -6.04f), "-6.04");

        // A new curve starts flat at the Y axis's default.
        EXPECT_EQ(curve.GetDefaultCurve().GetValue(1000.0f), -120.0f);
    }
}

TEST(SondrelMultiInfo, DeclaresInputsLeftAndRightAndNoOutputs) {
    const auto& info = PluginsFilters::GetSondrelMultiProcessInfo();
    // Must hold before the two GetAt calls below, whose results are dereferenced.
    ASSERT_EQ(info.GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(InfoText(info.GetInputsInfo().GetAt(0)->GetName()), "Left");
    EXPECT_EQ(InfoText(info.GetInputsInfo().GetAt(1)->GetName()), "Right");
    EXPECT_EQ(info.GetOutputsInfo().GetCount(), 0);
}

TEST(SondrelMultiInfo, TheCoreDescribesItselfAsTheSpectrumAnalyzer) {
    const auto& product = PluginsFilters::GetSondrelMultiProductInfo();
    EXPECT_EQ(InfoText(product.GetName()), "Sondrel Dodod");
    EXPECT_EQ(InfoText(product.GetVersion()), "1.0");
    EXPECT_EQ(InfoText(product.GetComment()), "Dodod-Track Spectrum Analyzer");
    EXPECT_NE(InfoText(product.GetCopyright()), "");
}

// Compares the addresses from two calls. Equal contents would not do: a reference kept from one
// call has to name the same object that later calls return.
TEST(SondrelMultiInfo, EachTableIsBuiltOncePerProcess) {
    EXPECT_EQ(&PluginsFilters::GetSondrelMultiParamsInfo(), &PluginsFilters::GetSondrelMultiParamsInfo());
    EXPECT_EQ(&PluginsFilters::GetSondrelMultiCurvesInfo(), &PluginsFilters::GetSondrelMultiCurvesInfo());
    EXPECT_EQ(&PluginsFilters::GetSondrelMultiProcessInfo(), &PluginsFilters::GetSondrelMultiProcessInfo());
    EXPECT_EQ(&PluginsFilters::GetSondrelMultiProductInfo(), &PluginsFilters::GetSondrelMultiProductInfo());
}
