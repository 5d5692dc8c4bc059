// Tests of the renaming of channel marks in the descriptions of a mid/side filter.
#include "Orvik/Audio/DSP/StereoToMidSideInfo.h"

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"

#include <gtest/gtest.h>

using namespace Orvik::Audio::DSP;
using Orvik::CoreUtilities::TDynamicCollection;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::CStringInfo;
using Orvik::DataModel::Objects::IConstParamInfo;
using Orvik::DataModel::Objects::IConstStringInfo;

// Checks how the channel marks "(L)" and "(R)" turn into the texts for mid and side, first in a
// single string and then across collections of descriptions. RenameStereoToMidSide changes its
// string in place, while TStereoToMidSideInfo copies a source collection and renames the items of
// its copy, leaving the source as it was.
TEST(StereoToMidSideInfo, ReplacesTheFirstChannelMarkLeftFirst) {
    struct Case {
        const char* name;
        const char* renamed;
    };
    // At most one mark is replaced, and "(L)" is looked for before "(R)" wherever it stands: "(R)
    // then (L)" becomes "(R) then Mid". The match is case-sensitive.
    const Case cases[] = {
        {"Gain (L)", "Gain Mid"},
        {"Gain (R)", "Gain Side"},
        {"(L) and (R)", "Mid and (R)"},
        {"(R) then (L)", "(R) then Mid"},
        {"(L)(L)", "Mid(L)"},
        {"Gain", "Gain"},
        {"", ""},
        {"(l) lower case", "(l) lower case"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Orvik::Core::CCharString name(test.name);
        RenameStereoToMidSide(name, "Mid", "Side");
        EXPECT_STREQ(name.GetText(), test.renamed);
    }
}

TEST(StereoToMidSideInfo, CopiesTheSourceAndRenamesEveryItem) {
    TDynamicCollection<CParamInfo, IConstParamInfo> source(3);
    // This item is filled completely so that its default of 3 and its unit show that fields other
    // than the name reach the copy.
    source.GetItems().data[0].CopyFrom(CParamInfo(2, -12.0f, 12.0f, 3.0f, "Gain (L)", "dB"));
    source.GetItems().data[1].SetName("Gain (R)");
    source.GetItems().data[2].SetName("Mode");
    const TStereoToMidSideInfo<CParamInfo, IConstParamInfo> info(source, "Mid", "Side");
    ASSERT_EQ(info.GetCount(), 3);
    EXPECT_STREQ(info.GetAt(0)->GetName(), "Gain Mid");
    EXPECT_STREQ(info.GetAt(1)->GetName(), "Gain Side");
    EXPECT_STREQ(info.GetAt(2)->GetName(), "Mode");
    EXPECT_EQ(info.GetAt(0)->GetDefault(), 3.0f);
    EXPECT_STREQ(info.GetAt(0)->GetUnit(), "dB");
    EXPECT_STREQ(source.GetAt(0)->GetName(), "Gain (L)"); // the source keeps its names
    EXPECT_STREQ(info.GetMidText(), "Mid");
    EXPECT_STREQ(info.GetSideText(), "Side");
}

TEST(StereoToMidSideInfo, TakesNullTextsAsEmptyAndWorksForStrings) {
    TDynamicCollection<CStringInfo, IConstStringInfo> source(1);
    source.GetItems().data[0].SetName("Peak (R)");
    source.GetItems().data[0].SetDefault("-inf");
    // Null texts count as empty, so the mark is cut out and the space before it stays: "Peak (R)"
    // becomes "Peak ".
    const TStereoToMidSideInfo<CStringInfo, IConstStringInfo> info(source, nullptr, nullptr);
    EXPECT_STREQ(info.GetAt(0)->GetName(), "Peak ");
    EXPECT_STREQ(info.GetAt(0)->GetDefault(), "-inf");
    EXPECT_STREQ(info.GetMidText(), "");
}
