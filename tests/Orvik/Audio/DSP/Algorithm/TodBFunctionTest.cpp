// Tests of the clamped gain-to-decibel function: its table of cases, crossed limits and stored form.
#include "Orvik/Audio/DSP/Algorithm/TodBFunction.h"

#include "Orvik/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <limits>

using Orvik::Audio::DSP::Algorithm::CTodBFunction;

namespace {

// Returns a fresh function for each case, so no limits carry over. The pair may be crossed, floor
// above ceiling, and is passed on unchanged.
CTodBFunction Limits(float mindB, float maxdB) {
    CTodBFunction function;
    function.SetMindB(mindB);
    function.SetMaxdB(maxdB);
    return function;
}

} // namespace

// The expected values follow 20 * log10(gain), so 0.5 gives -6.0206. Zero, negative and NaN gains
// have no usable logarithm and must land on the floor; 1e20 would be 400 dB and stops at the
// ceiling. With limits 10 and -10 even a gain of 0 ends at -10, because the ceiling is applied
// over the floor.
TEST(TodBFunction, MapsGainsToDecibelsWithinItsLimits) {
    const struct {
        float mindB, maxdB, gain, expected;
    } kCases[] = {
        {-200.0f, 200.0f, 1.0f, 0.0f},     {-200.0f, 200.0f, 10.0f, 20.0f},
        {-200.0f, 200.0f, 0.1f, -20.0f},   {-200.0f, 200.0f, 0.0f, -200.0f},
        {-200.0f, 200.0f, -1.0f, -200.0f}, {-200.0f, 200.0f, std::numeric_limits<float>::quiet_NaN(), -200.0f},
        {-200.0f, 200.0f, 1e20f, 200.0f},  {-200.0f, 200.0f, 1e-12f, -200.0f}, // -240 dB lies below the floor
        {-60.0f, 0.0f, 0.5f, -6.0206f},    {-60.0f, 0.0f, 2.0f, 0.0f},
        {-60.0f, 0.0f, 1e-4f, -60.0f},     {10.0f, -10.0f, 1.0f, -10.0f}, // crossed limits: the ceiling wins
        {10.0f, -10.0f, 0.0f, -10.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mindB << ".." << c.maxdB << " gain " << c.gain);
        EXPECT_NEAR(Limits(c.mindB, c.maxdB).GetValue(c.gain), c.expected, 1e-4f);
    }
}

TEST(TodBFunction, DefaultsToMinus200To200AndIsStoredAsTwoFloats) {
    const CTodBFunction defaults;
    EXPECT_EQ(defaults.GetMindB(), -200.0f);
    EXPECT_EQ(defaults.GetMaxdB(), 200.0f);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(Limits(-90.0f, 6.0f).Serialize(content));
    EXPECT_EQ(content.GetValuesCount(), 2);
    float mindB = 0.0f;
    float maxdB = 0.0f;
    EXPECT_TRUE(content.ReadFloat("mindB", mindB));
    EXPECT_TRUE(content.ReadFloat("maxdB", maxdB));
    EXPECT_EQ(mindB, -90.0f);
    EXPECT_EQ(maxdB, 6.0f);
    CTodBFunction read;
    // With one value missing, reading reports failure but still takes the other: maxdB becomes 6
    // while mindB keeps its default of -200.
    ASSERT_TRUE(content.RemoveValue("mindB"));
    EXPECT_FALSE(read.DeSerialize(content));
    EXPECT_EQ(read.GetMindB(), -200.0f);
    EXPECT_EQ(read.GetMaxdB(), 6.0f);
}
