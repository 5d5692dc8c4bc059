// Tests of the random draws: bounds, and that they come from the process-wide 15-bit generator.
#include "Orvik/CoreUtilities/RandomNumbers.h"

#include "Orvik/Core/Random15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvik::CoreUtilities;
using Orvik::Core::NextRandom15;
using Orvik::Core::SeedRandom15;

TEST(RandomNumbers, RandomFloatStaysWithinItsBounds) {
    struct Case {
        float min;
        float max;
    };
    // The first of the awkward ranges is one where min + 1·(max − min) rounds above max in single
    // precision, so the largest draw would step past the bound.
    const Case cases[] = {{-3.0f, 0.0999993905f}, {-3.0f, -0.900000691f},     {2.0f, 4.0f}, {-1.0f, 1.0f},
                          {-1e30f, 3.3e38f},      {16777216.0f, 16777219.0f}, {4.0f, 2.0f}, {5.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        const float low = std::fmin(c.min, c.max);
        const float high = std::fmax(c.min, c.max);
        SeedRandom15(1);
        for (int i = 0; i < 70000; ++i) { // more than one full period of 15-bit values
            const float value = RandomFloat(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
}

TEST(RandomNumbers, RandomFloatScalesTheNextDrawOfTheSharedGenerator) {
    SeedRandom15(77);
    std::vector<int> draws;
    for (int i = 0; i < 20; ++i)
        draws.push_back(NextRandom15());
    SeedRandom15(77);
    for (int draw : draws) {
        const float expected = 2.0f + static_cast<float>(draw) * (1.0f / 32767.0f) * (4.0f - 2.0f);
        EXPECT_EQ(RandomFloat(2.0f, 4.0f), expected);
    }
}

namespace {

// The eight draws that follow seeding 5 and then running `between`.
template <class Action> std::vector<int> DrawsAfterSeedingFiveAnd(Action between) {
    SeedRandom15(5);
    between();
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(NextRandom15());
    return draws;
}

} // namespace

// A reseed replaces whatever sequence was under way: the draws that follow it are not the
// continuation of the sequence seeded with 5 (with overwhelming probability).
TEST(RandomNumbers, ReseedingRestartsTheSharedGeneratorFromElsewhere) {
    const std::vector<int> continuation = DrawsAfterSeedingFiveAnd([] {});
    EXPECT_NE(DrawsAfterSeedingFiveAnd([] { ReseedRandom(); }), continuation);
}

TEST(RandomNumbers, ConstructingARandomGeneratorReseeds) {
    const std::vector<int> continuation = DrawsAfterSeedingFiveAnd([] {});
    EXPECT_NE(DrawsAfterSeedingFiveAnd([] { const RandomGenerator generator; }), continuation);
}
