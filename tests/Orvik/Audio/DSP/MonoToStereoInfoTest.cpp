// Tests of the doubled descriptions of a stereo pair of mono filters.
#include "Orvik/Audio/DSP/MonoToStereoInfo.h"

#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::Audio::DSP;
using Orvik::CoreUtilities::TDynamicCollection;
using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::IConstCurveInfo;
using Orvik::DataModel::Objects::IConstParamInfo;

namespace {

using CParams = TDynamicCollection<CParamInfo, IConstParamInfo>;
using CStereoParams = TMonoToStereoInfo<CParamInfo, IConstParamInfo>;

// Parameters named p0 .. p(count - 1), parameter i with default i and unit "u<i>".
void FillParams(CParams& params, int count) {
    // The list is sized before the loop because the loop writes straight into the items' storage
    // by index. With a count of 0 the loop body doesn't run and the list stays empty.
    params.GetItems().SetSize(count, false);
    for (int i = 0; i < count; ++i) {
        CParamInfo& param = params.GetItems().data[i];
        param.SetName(("p" + std::to_string(i)).c_str());
        param.SetUnit(("u" + std::to_string(i)).c_str());
        // The maximum is the same for every parameter, while name, unit and default carry the
        // index, so a copied item can be traced back to its source parameter.
        param.SetMax(100.0f);
        param.SetDefault(static_cast<float>(i));
    }
}

// Copies the names into strings so that two lists compare by text and order, not by the address of
// each name.
std::vector<std::string> Names(const Orvik::Containers::IConstVector<IConstParamInfo>& params) {
    std::vector<std::string> names;
    for (int i = 0; i < params.GetCount(); ++i)
        names.emplace_back(params.GetAt(i)->GetName());
    return names;
}

} // namespace

TEST(MonoToStereoInfo, NamesTheCopiesOfTheRangeWithChannelSuffixes) {
    struct Case {
        const char* what;
        int count;
        int first;
        // Inclusive. A value of -1 stands for the index of the last item, so 3 items with first =
        // 3 give the range 3 to 2, which is empty.
        int last;
        std::vector<std::string> names;
    };
    // The left copies of the whole range come before the right copies; items outside the range
    // keep their place and plain name. With 4 items and the range 1 to 2, the result has 4 + 2 = 6
    // entries.
    const Case cases[] = {
        {"the default range doubles everything", 2, 0, -1, {"p0 (L)", "p1 (L)", "p0 (R)", "p1 (R)"}},
        {"a range inside the list", 4, 1, 2, {"p0", "p1 (L)", "p2 (L)", "p1 (R)", "p2 (R)", "p3"}},
        {"an empty range doubles nothing", 3, 2, 1, {"p0", "p1", "p2"}},
        {"-1 always means the last item", 3, 3, -1, {"p0", "p1", "p2"}},
        {"a range beyond the list is cut to it", 2, 1, 9, {"p0", "p1 (L)", "p1 (R)"}},
        {"an empty source", 0, 0, -1, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CParams source;
        FillParams(source, test.count);
        const CStereoParams stereo(source, test.first, test.last);
        // Comparing the whole list checks count, order and suffixes at once.
        EXPECT_EQ(Names(stereo), test.names);
    }
}

TEST(MonoToStereoInfo, CopiesEverythingButTheNameFromTheSource) {
    CParams source;
    FillParams(source, 3);
    // The range 1 to 1 doubles just p1, giving p0, p1 (L), p1 (R), p2. Items 1 and 2 therefore
    // both expect the default and unit of p1, and item 3 those of p2.
    const CStereoParams stereo(source, 1, 1);
    struct Expected {
        int item;
        float defaultValue;
        const char* unit;
    };
    for (const Expected& expected :
         {Expected{0, 0.0f, "u0"}, Expected{1, 1.0f, "u1"}, Expected{2, 1.0f, "u1"}, Expected{3, 2.0f, "u2"}}) {
        SCOPED_TRACE(expected.item);
        const IConstParamInfo& param = *stereo.GetAt(expected.item);
        EXPECT_EQ(param.GetDefault(), expected.defaultValue);
        EXPECT_STREQ(param.GetUnit(), expected.unit);
        EXPECT_EQ(param.GetMax(), 100.0f);
    }
}

TEST(MonoToStereoInfo, KeepsItsItemsWhenTheSourceChangesAndCopiesWithItsRange) {
    CParams source;
    FillParams(source, 2);
    const CStereoParams stereo(source, 1, -1);
    // Renaming after construction shows that the doubled list took its own copy of the name and
    // doesn't read the source again.
    source.GetItems().data[1].SetName("renamed");
    EXPECT_STREQ(stereo.GetAt(1)->GetName(), "p1 (L)");

    const CStereoParams copy(stereo);
    EXPECT_EQ(Names(copy), Names(stereo));
    EXPECT_EQ(copy.GetFirst(), 1);
    // The range is reported as it was given: -1 stays -1 and isn't replaced by the resolved index
    // 1.
    EXPECT_EQ(copy.GetLast(), -1);
    EXPECT_NE(copy.GetAt(0), stereo.GetAt(0)); // items are copies, not shared
}

TEST(MonoToStereoInfo, DoublesCurvesWithTheirAxes) {
    CParamInfo x(2, 20.0f, 20000.0f, 1000.0f, "Frequency", "Hz");
    CParamInfo y(2, -60.0f, 0.0f, -60.0f, "Level", "dB");
    TDynamicCollection<CCurveInfo, IConstCurveInfo> source(1);
    // The temporary curve is destroyed at the end of this statement, so the item may not keep
    // pointers into it.
    source.GetItems().data[0].CopyFrom(CCurveInfo("Spectrum", x, y));
    const TMonoToStereoInfo<CCurveInfo, IConstCurveInfo> stereo(source);
    // Fatal on failure, because the lines below dereference items 0 and 1.
    ASSERT_EQ(stereo.GetCount(), 2);
    EXPECT_STREQ(stereo.GetAt(0)->GetName(), "Spectrum (L)");
    EXPECT_STREQ(stereo.GetAt(1)->GetName(), "Spectrum (R)");
    // The right copy is checked on both axes: 20000 can only come from x and "dB" only from y, so
    // swapped or dropped axes would show.
    EXPECT_EQ(stereo.GetAt(1)->GetXInfo().GetMax(), 20000.0f);
    EXPECT_STREQ(stereo.GetAt(1)->GetYInfo().GetUnit(), "dB");
}
