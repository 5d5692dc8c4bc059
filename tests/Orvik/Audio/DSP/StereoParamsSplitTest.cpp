// Tests of the per-channel parameter range of full-stereo filters and the split of their values.
#include "Orvik/Audio/DSP/StereoParamsSplit.h"

#include "Orvik/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

// Checks how the joined parameter values of a full-stereo filter are divided between its two
// cores, and how a requested range is fitted to the parameter list. Split runs SplitStereoParams
// for one channel and copies the destination into a vector, so the number of values is compared
// along with the values. The joined list holds the range twice, left copies first, and both cores
// share what lies outside it.
std::vector<float> Split(const std::vector<float>& joined, int first, int last, int coreCount, EStereoChannel channel) {
    const CParamsValues values(static_cast<int>(joined.size()), joined.data());
    CDynamicParamsValues destination;
    SplitStereoParams(values, first, last, coreCount, channel, destination);
    std::vector<float> result;
    for (int i = 0; i < destination.GetCount(); ++i)
        result.push_back(destination.GetValue(i));
    return result;
}

} // namespace

TEST(StereoParamsSplit, GivesEachCoreTheSharedValuesAndItsOwnCopies) {
    struct Case {
        const char* what;
        std::vector<float> joined;
        int first;
        int last;
        int coreCount;
        std::vector<float> left;
        std::vector<float> right;
    };
    // For the range 0 to 0 of 2 parameters, the joined {1, 2, 3} is left copy, right copy, shared
    // value, which gives {1, 3} and {2, 3}. Two doubled parameters need four joined values; with
    // only three, the right core's second one reads 0.
    const Case cases[] = {
        {"every parameter per channel", {1, 2, 3, 4}, 0, -1, 2, {1, 2}, {3, 4}},
        {"a range inside the list", {1, 2, 3, 4, 5, 6}, 1, 2, 4, {1, 2, 3, 6}, {1, 4, 5, 6}},
        {"an empty range shares everything", {1, 2, 3}, 2, 1, 3, {1, 2, 3}, {1, 2, 3}},
        {"the range at the start", {1, 2, 3}, 0, 0, 2, {1, 3}, {2, 3}},
        {"the range at the end", {1, 2, 3}, 1, -1, 2, {1, 2}, {1, 3}},
        {"values beyond the joined count are ignored", {1, 2, 3, 4, 99}, 0, -1, 2, {1, 2}, {3, 4}},
        {"missing joined values read 0", {1, 2, 3}, 0, -1, 2, {1, 2}, {3, 0}},
        {"a core without parameters", {}, 0, -1, 0, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Split(test.joined, test.first, test.last, test.coreCount, kLeftChannel), test.left);
        EXPECT_EQ(Split(test.joined, test.first, test.last, test.coreCount, kRightChannel), test.right);
    }
}

TEST(StereoParamsSplit, KeepsARangeWithinTheList) {
    struct Case {
        int count;
        int first;
        int last;
        int resolvedFirst;
        int resolvedLast;
    };
    const Case cases[] = {
        {4, 0, -1, 0, 3},  // -1 is the last item
        {4, 1, 2, 1, 2},   // a valid range stays as it is
        {4, 3, 2, 3, 2},   // empty range
        {3, 0, 7, 0, 2},   // last beyond the list
        {3, 5, -1, 3, 2},  // first beyond the list: nothing doubled
        {3, -2, 1, 0, 1},  // negative first
        {0, 0, -1, 0, -1}, // empty list
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.count << " [" << test.first << ", " << test.last << "]");
        // A resolved range doubles last - first + 1 items. First stops at the count and last at
        // count - 1, so 5 to -1 in a list of 3 becomes 3 to 2, which doubles 0 items.
        const CStereoParamsRange range = ResolveStereoParamsRange(test.count, test.first, test.last);
        EXPECT_EQ(range.first, test.resolvedFirst);
        EXPECT_EQ(range.last, test.resolvedLast);
    }
}
