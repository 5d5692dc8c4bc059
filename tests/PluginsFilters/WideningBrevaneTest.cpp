// Tests of the mid/side parametric equaliser: a neutral inner equaliser gives back the input for
// every centre, a louder side widens the image, the "Flat" preset and copies.
#include "PluginsFilters/WideningBrevane.h"

#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

CParamsValues Defaults(const Orvik::Audio::DSP::IFilter& filter)
{
    const auto& info = filter.GetInputParamsInfo();
    CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    return values;
}

TEST(WideningBrevaneTest, NeutralEqualiserGivesBackTheInputForEveryCenter)
{
    for (float center : {-100.0f, -40.0f, 0.0f, 30.0f, 100.0f}) {
        SCOPED_TRACE(center);
        CWideningBrevane eq;
        ASSERT_EQ(eq.GetInputParamsInfo().GetCount(), 71);
        CParamsValues values = Defaults(eq);
        values.SetValue(0, center);
        OrvikTest::Prepare(eq, 44100.0, values);
        OrvikTest::ProcessBlock(eq, {std::vector<float>(4410, 0.0f), std::vector<float>(4410, 0.0f)}, 2);
        const std::vector<float> left = OrvikTest::Noise(2048, 0.5f, 1u);
        const std::vector<float> right = OrvikTest::Noise(2048, 0.5f, 2u);
        const OrvikTest::Channels output = OrvikTest::ProcessBlock(eq, {left, right}, 2);
        const float tolerance = std::fabs(center) == 100.0f ? 0.0f : 1e-6f;
        for (std::size_t i = 0; i < left.size(); ++i) {
            ASSERT_NEAR(output[0][i], left[i], tolerance) << i;
            ASSERT_NEAR(output[1][i], right[i], tolerance) << i;
        }
    }
}

TEST(WideningBrevaneTest, SixDecibelsOnTheSideWidensTheImage)
{
    CWideningBrevane eq;
    CParamsValues values = Defaults(eq);
    values.SetValue(1 + 35 + kBrevanePre, 20.0f * std::log10(2.0f)); // "Pre" of the side core
    OrvikTest::Prepare(eq, 44100.0, values);
    // The 60 ms fades of the first update run out first.
    OrvikTest::ProcessBlock(eq, {std::vector<float>(4410, 0.0f), std::vector<float>(4410, 0.0f)}, 2);
    const std::vector<float> x = OrvikTest::Noise(1024, 0.25f);
    std::vector<float> minusX(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        minusX[i] = -x[i];
    const OrvikTest::Channels same = OrvikTest::ProcessBlock(eq, {x, x}, 2);
    const OrvikTest::Channels opposite = OrvikTest::ProcessBlock(eq, {x, minusX}, 2);
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(same[0][i], x[i], 1e-6f);
        ASSERT_NEAR(same[1][i], x[i], 1e-6f);
        ASSERT_NEAR(opposite[0][i], 2.0f * x[i], 1e-5f);
        ASSERT_NEAR(opposite[1][i], -2.0f * x[i], 1e-5f);
    }
}

TEST(WideningBrevaneTest, FlatPresetAndCopies)
{
    auto source = std::make_unique<CWideningBrevane>();
    EXPECT_STREQ(source->GetProductInfo().GetName(), "Widening Brevane");
    EXPECT_EQ(source->GetLegacyPresets().Get(0)->GetValues().GetCount(), 71);
    CParamsValues values = Defaults(*source);
    OrvikTest::Prepare(*source, 44100.0, values);
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source->Clone());
    source.reset();
    OrvikTest::Prepare(*clone, 44100.0, values);
    const std::vector<float> x = OrvikTest::Noise(1024, 0.25f);
    const OrvikTest::Channels output = OrvikTest::ProcessBlock(*clone, {x, x}, 2);
    for (float y : output[0])
        ASSERT_TRUE(std::isfinite(y));
    EXPECT_EQ(clone->GetLegacyPresets().Get(0)->GetValues().GetCount(), 71);
}

} // namespace
} // namespace PluginsFilters
