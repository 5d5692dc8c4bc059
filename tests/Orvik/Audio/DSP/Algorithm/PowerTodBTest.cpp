// Tests of the conversion of spectra to decibels: its accuracy against 10·log10f over the whole
// range of normal floats, the threshold and floor, the values it hands to the exact logarithm,
// every array length around the vector width, and the same bits from every instruction set.
#include "Orvik/Audio/DSP/Algorithm/PowerTodB.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using Orvik::Audio::DSP::Algorithm::PowersTodB;
namespace Detail = Orvik::Audio::DSP::Algorithm::Detail;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every 997th positive normal float, from FLT_MIN to FLT_MAX.
std::vector<float> NormalFloats() {
    std::vector<float> values;
    for (std::uint32_t bits = std::bit_cast<std::uint32_t>(FLT_MIN); bits <= std::bit_cast<std::uint32_t>(FLT_MAX);
         bits += 997u)
        values.push_back(std::bit_cast<float>(bits));
    return values;
}

} // namespace

TEST(PowerTodB, StaysWithinATenThousandthOfADecibelOfTheExactLogarithm) {
    const std::vector<float> powers = NormalFloats();
    std::vector<float> fast(powers.size()), other(powers.size());
    PowersTodB(powers.data(), fast.data(), static_cast<int>(powers.size()), 0.0f, -999.0f);
    double largest = 0.0;
    for (std::size_t i = 0; i < powers.size(); ++i) {
        const float exact = 10.0f * std::log10(powers[i]);
        largest = std::max(largest, std::fabs(static_cast<double>(fast[i]) - exact));
    }
    // Every instruction set gives the same bits.
    for (int variant = 0; variant < Detail::GetPowersTodBVariantCount(); ++variant) {
        Detail::PowersTodBVariant(variant, powers.data(), other.data(), static_cast<int>(powers.size()), 0.0f, -999.0f);
        for (std::size_t i = 0; i < powers.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(fast[i]), std::bit_cast<std::uint32_t>(other[i]))
                << "instruction set " << variant << ", power " << powers[i];
    }
    EXPECT_LT(largest, 1e-4);
    RecordProperty("largest_difference_dB", std::to_string(largest));
}

TEST(PowerTodB, ValuesBelowTheThresholdOrNaNTakeTheFloorAndEdgeValuesTheExactAnswer) {
    const float subnormal = std::bit_cast<float>(0x00000123u);
    struct SCase {
        float power;
        float threshold;
        float expected;
    };
    const SCase cases[] = {
        {1.0f, 1.0f, 0.0f},                               // at the threshold: converted
        {0.999f, 1.0f, -200.0f},                          // below it: the floor
        {kNaN, 0.0f, -200.0f},                            // NaN: the floor
        {kInf, 1.0f, kInf},                               // +inf: +inf
        {0.0f, 0.0f, -kInf},                              // zero at a zero threshold
        {subnormal, 0.0f, 10.0f * std::log10(subnormal)}, // subnormal: the exact logarithm
        {100.0f, kNaN, -200.0f},                          // a NaN threshold lets nothing through
        {1e-20f, 1e-20f, 10.0f * std::log10(1e-20f)},     // the analyzer's floor power
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " over " << c.threshold);
        // In every lane of a vector and in the padded tail.
        for (int count : {1, 8, 13}) {
            std::vector<float> powers(static_cast<std::size_t>(count), c.power), dB(powers.size());
            PowersTodB(powers.data(), dB.data(), count, c.threshold, -200.0f);
            for (float value : dB) {
                if (std::isinf(c.expected))
                    EXPECT_EQ(value, c.expected);
                else
                    EXPECT_NEAR(value, c.expected, 1e-4);
            }
        }
    }
}

TEST(PowerTodB, EveryLengthAroundTheVectorWidthConvertsEachValueAndWritesNoFurther) {
    for (int count = 0; count <= 33; ++count) {
        SCOPED_TRACE(count);
        std::vector<float> powers(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            powers[static_cast<std::size_t>(i)] = std::pow(10.0f, static_cast<float>(i - 16));
        std::vector<float> dB(static_cast<std::size_t>(count) + 1, 123.0f);
        PowersTodB(powers.data(), dB.data(), count, 3e-11f, -200.0f);
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(dB[static_cast<std::size_t>(i)], i < 6 ? -200.0f : 10.0f * static_cast<float>(i - 16), 1e-4);
        EXPECT_EQ(dB.back(), 123.0f);
    }
}
