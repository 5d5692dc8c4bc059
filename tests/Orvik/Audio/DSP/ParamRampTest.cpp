// Tests of one parameter's per-sample movement inside a block.
#include "Orvik/Audio/DSP/ParamRamp.h"

#include <gtest/gtest.h>

using namespace Orvik::Audio::DSP;

namespace {

// Host variations of one parameter: start value, increment, second-order increment.
void Fill(CParamsVariations& variations, float start, float increment, float secondIncrement) {
    const float entries[] = {start, increment, secondIncrement};
    for (int i = 0; i < 3; ++i)
        variations.SetValues(i, CParamsValues(1, &entries[i]));
}

} // namespace

TEST(ParamRamp, FollowsTheSecondOrderFormulaSampleBySample) {
    CParamsVariations variations(1);
    Fill(variations, 1.0f, 0.1f, 0.01f);
    CParamRamp ramp;
    ramp.Start(variations, 0);
    const float expected[] = {1.0f, 1.11f, 1.23f, 1.36f};
    for (float value : expected) {
        EXPECT_NEAR(ramp.GetValue(), value, 1e-6f);
        ramp.Advance();
    }
}

TEST(ParamRamp, UsesOnlyTheVariationsTheCountDeclares) {
    struct SCase {
        int count;
        float afterTwoSamples;
    };
    // Start 1, increment 0.5, second-order 0.25; the ramp starts from a current value of 7.
    const SCase cases[] = {{0, 7.0f}, {1, 1.0f}, {2, 2.0f}, {3, 2.75f}, {5, 2.75f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.count);
        CParamsVariations variations(1);
        Fill(variations, 1.0f, 0.5f, 0.25f);
        variations.SetCount(c.count);
        CParamRamp ramp(7.0f);
        ramp.Start(variations, 0);
        ramp.Advance();
        ramp.Advance();
        EXPECT_FLOAT_EQ(ramp.GetValue(), c.afterTwoSamples);
    }
}
