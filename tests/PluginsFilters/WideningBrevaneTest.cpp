// Tests of the mid/side parametric equaliser: the "Flat" preset and copies (its transparency and
// widening are tested with the other mid/side product in EqualiserProductsTest).
#include "PluginsFilters/WideningBrevane.h"

#include "PluginsFilters/EqualiserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

using OrvikTest::Defaults;

TEST(WideningBrevaneTest, FlatPresetAndCopies) {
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
