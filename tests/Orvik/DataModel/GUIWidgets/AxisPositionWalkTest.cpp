// Tests of the bounded axis walk: the positions of ordinary axes exactly as a running float sum
// gives them, and the ends that keep any axis finite in work.
#include "Orvik/DataModel/GUIWidgets/AxisPositionWalk.h"

#include "CurveTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Orvik::DataModel::GUIWidgets::CAxisPositionWalk;

using SkinWidgetsTest::kInfinity;
using SkinWidgetsTest::kNaN;

namespace {

std::vector<float> Walk(float origin, float step, float low, float high, int cap) {
    CAxisPositionWalk walk(origin, step, low, high, cap);
    std::vector<float> positions;
    float position = 0.0f;
    while (walk.Next(&position))
        positions.push_back(position);
    return positions;
}

// What a ruler always drew for an origin inside: the origin, the running sum upwards while at or
// below high, then from the origin downwards while at or above low.
std::vector<float> RunningSums(float origin, float step, float low, float high) {
    std::vector<float> positions{origin};
    for (float p = origin + step; p <= high; p += step)
        positions.push_back(p);
    for (float p = origin - step; p >= low; p -= step)
        positions.push_back(p);
    return positions;
}

} // namespace

TEST(AxisPositionWalk, GivesAnOrdinaryAxisItsRunningSumsUpwardsThenDownwards) {
    const struct {
        float origin;
        float step;
    } cases[] = {{0.0f, 0.1f}, {0.5f, 0.1f}, {1.0f, 0.1f}, {0.3f, 1.0f / 7}, {0.0f, 1.0f / 199}, {0.25f, 0.5f}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.origin) + " by " + std::to_string(test.step));
        const float low = -test.step / 2;
        const float high = 1.0f + test.step / 2;
        EXPECT_EQ(Walk(test.origin, test.step, low, high, 1000), RunningSums(test.origin, test.step, low, high));
    }
    EXPECT_EQ(Walk(0.5f, 0.25f, -0.125f, 1.125f, 10), (std::vector<float>{0.5f, 0.75f, 1.0f, 0.25f, 0.0f}));
}

// An origin beyond an end starts at the first origin + k step inside; what lies farther out would
// be out of sight.
TEST(AxisPositionWalk, StartsAnOriginOutsideAtTheFirstStepInside) {
    const std::vector<float> fromAbove = Walk(3.0f, 0.25f, -0.125f, 1.125f, 100);
    EXPECT_EQ(fromAbove, (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
    const std::vector<float> fromBelow = Walk(-2.0f, 0.25f, -0.125f, 1.125f, 100);
    EXPECT_EQ(fromBelow, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    // Far out, the grid is found in double precision and the walk stays short.
    const std::vector<float> farBelow = Walk(-100000.0f, 0.2f, -0.1f, 1.1f, 100);
    ASSERT_EQ(farBelow.size(), 6u);
    EXPECT_NEAR(farBelow.front(), 0.0f, 0.01f);
    EXPECT_NEAR(farBelow.back(), 1.0f, 0.01f);
    // Beyond the precision of any grid, the walk still ends within its caps.
    EXPECT_LE(Walk(-1.0e30f, 0.1f, -0.05f, 1.05f, 12).size(), 24u);
}

TEST(AxisPositionWalk, GivesNothingForUnusableNumbers) {
    const struct {
        const char* name;
        float origin;
        float step;
        float low;
        float high;
    } cases[] = {
        {"NaN origin", kNaN, 0.1f, 0.0f, 1.0f},         {"infinite origin", kInfinity, 0.1f, 0.0f, 1.0f},
        {"-inf origin", -kInfinity, 0.1f, 0.0f, 1.0f},  {"NaN step", 0.5f, kNaN, 0.0f, 1.0f},
        {"infinite step", 0.5f, kInfinity, 0.0f, 1.0f}, {"zero step", 0.5f, 0.0f, 0.0f, 1.0f},
        {"negative step", 0.5f, -0.1f, 0.0f, 1.0f},     {"empty interval", 0.5f, 0.1f, 1.0f, 0.0f},
        {"NaN interval", 0.5f, 0.1f, kNaN, 1.0f},       {"between two positions", 5.0f, 1.0f, 0.25f, 0.75f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(Walk(test.origin, test.step, test.low, test.high, 100).empty());
    }
}

// A step too small to move the position ends its direction; the cap ends each direction.
TEST(AxisPositionWalk, EndsWhenThePositionStandsStillOrTheCapIsReached) {
    EXPECT_EQ(Walk(1.0f, 1.0e-9f, -1.0f, 2.0f, 1000000), (std::vector<float>{1.0f}));
    EXPECT_EQ(Walk(0.0f, 0.001f, 0.0f, 1.0f, 3).size(), 3u);
    EXPECT_EQ(Walk(0.5f, 0.001f, 0.0f, 1.0f, 3).size(), 6u); // three upwards, three downwards
}
