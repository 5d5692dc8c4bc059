// Tests of the FFT analyzer's vectorised passes: at every length around the vector widths (so that
// the loops end in partial vectors), each instruction set's pass gives the plain element-by-element
// result to the bit.
#include "Orvik/Audio/DSP/Algorithm/SpectrumPasses.h"

#include "Orvik/Audio/DSP/Algorithm/PowerTodB.h"
#include "Orvik/Audio/DSP/Algorithm/Underflow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Orvik::Audio::DSP::Algorithm::SCurvePointsSettings;
using Orvik::Audio::DSP::Algorithm::SSpectrumPasses;
namespace Detail = Orvik::Audio::DSP::Algorithm::Detail;

namespace {

// 41 is 2 * 16 + 9, so the lengths from 0 to 41 cover no element, part of a vector, whole vectors
// and whole vectors with a remainder, even with 16 floats to a vector.
constexpr int kLongestPass = 41;

// Draws the exponent evenly, so the values spread over 42 decades, from 1e-40, which is subnormal
// as a float, to 100. The generator is made anew from the seed, so equal seeds give equal values
// to every instruction set.
std::vector<float> RandomPowers(int count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> exponent(-40.0f, 2.0f);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& value : values)
        value = std::pow(10.0f, exponent(generator));
    return values;
}

// Turns values into their bit patterns, which compare more strictly than floats do: +0 and -0
// differ, and a NaN equals a NaN with the same bits.
template <class T> std::vector<std::uint64_t> Bits(const std::vector<T>& values) {
    std::vector<std::uint64_t> bits;
    for (const T value : values) {
        // bit_cast needs two types of equal size, so the branch has to be chosen at compile time;
        // with an ordinary if, the other branch would not compile.
        if constexpr (sizeof(T) == 4)
            bits.push_back(std::bit_cast<std::uint32_t>(value));
        else
            bits.push_back(std::bit_cast<std::uint64_t>(value));
    }
    return bits;
}

// Parameter: the index of the instruction set's passes (baseline, AVX2, AVX-512); those the
// processor does not run are skipped.
class SpectrumPassesOf : public testing::TestWithParam<int> {
protected:
    // A skip in SetUp also keeps the test body from running, so Passes never asks for a variant
    // beyond the count.
    void SetUp() override {
        if (GetParam() >= Detail::GetSpectrumPassesVariantCount())
            GTEST_SKIP() << "the processor does not run this instruction set";
    }
    const SSpectrumPasses& Passes() const { return Detail::GetSpectrumPassesVariant(GetParam()); }
};

TEST_P(SpectrumPassesOf, CopyEveryStrideAndLength) {
    // Stride 3 at the greatest length reads up to index 3 * 40 = 120, within these 123 values.
    const std::vector<float> source = RandomPowers(3 * kLongestPass, 1u);
    for (const int stride : {1, 2, 3}) {
        for (int count = 0; count <= kLongestPass; ++count) {
            // The extra last element is a guard. The source holds no negative values, so a -1 that
            // is still there was not overwritten.
            std::vector<float> copied(static_cast<std::size_t>(count) + 1, -1.0f);
            Passes().copyStrided(source.data(), stride, count, copied.data());
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(copied[static_cast<std::size_t>(i)], source[static_cast<std::size_t>(i * stride)])
                    << "stride " << stride << " count " << count << " at " << i;
            EXPECT_EQ(copied.back(), -1.0f) << "nothing written past the count";
        }
    }
}

TEST_P(SpectrumPassesOf, WindowEveryStrideAndLength) {
    const std::vector<float> source = RandomPowers(3 * kLongestPass, 10u);
    std::vector<double> window(kLongestPass);
    for (int j = 0; j < kLongestPass; ++j)
        window[static_cast<std::size_t>(j)] = 0.5 - 0.5 * std::cos(0.2 + j);
    for (const int stride : {1, 2, 3}) {
        for (int count = 0; count <= kLongestPass; ++count) {
            // The stride applies to the samples only, while the window is read element by element:
            // at stride 3, output 2 is source[6] * window[2]. The guard at the end is part of the
            // comparison, so a write past the count fails it too.
            std::vector<double> expected(static_cast<std::size_t>(count) + 1, -1.0);
            for (int j = 0; j < count; ++j)
                expected[static_cast<std::size_t>(j)] =
                    static_cast<double>(source[static_cast<std::size_t>(j * stride)]) *
                    window[static_cast<std::size_t>(j)];
            std::vector<double> frame(expected.size(), -1.0);
            Passes().windowStrided(source.data(), stride, count, window.data(), frame.data());
            ASSERT_EQ(Bits(frame), Bits(expected)) << "stride " << stride << " count " << count;
        }
    }
}

// The frame starts at the given position and wraps once: size 8 at position 6 reads 6, 7, 0, 1 up
// to 5, while the window always runs from its start. Trying every position puts the wrap at every
// offset within a vector, and size 30 leaves a remainder even without a wrap.
TEST_P(SpectrumPassesOf, WindowTheRingFromEveryPosition) {
    for (const int size : {2, 8, 30, 64}) {
        const std::vector<float> ring = RandomPowers(size, 2u);
        std::vector<double> window(static_cast<std::size_t>(size));
        for (int j = 0; j < size; ++j)
            window[static_cast<std::size_t>(j)] = 0.5 - 0.5 * std::cos(0.1 + j);
        for (int position = 0; position < size; ++position) {
            std::vector<double> expected(static_cast<std::size_t>(size));
            for (int j = 0; j < size; ++j)
                expected[static_cast<std::size_t>(j)] =
                    static_cast<double>(ring[static_cast<std::size_t>((position + j) % size)]) *
                    window[static_cast<std::size_t>(j)];
            std::vector<double> frame(static_cast<std::size_t>(size));
            Passes().windowRing(ring.data(), position, size, window.data(), frame.data());
            ASSERT_EQ(Bits(frame), Bits(expected)) << "size " << size << " position " << position;
        }
    }
}

// The fold of one bin as the analyzer has always computed it.
float PlainFold(double raw, double scale, double rise, double fall, float power) {
    const double p = raw * scale;
    const double q = power;
    // The factor is the share of the old power that is kept, and it depends on the direction. With
    // rise 0.25 and fall 0.875, a step from 0 to 1 gives 0.75, and a step from 1 to 0 gives 0.875.
    const double c = p >= q ? rise : fall;
    // The sum is formed in double and narrowed before the flush, since a value can be normal as a
    // double and subnormal as a float. Rearranging the expression would change the last bits that
    // the test compares.
    return Orvik::Audio::DSP::Algorithm::FlushSubnormal(static_cast<float>(p + (q - p) * c));
}

TEST_P(SpectrumPassesOf, FoldEveryBinCountIntoTheSamePowers) {
    // Bin counts below, at and above half the size plus one (rates under 44 kHz give the last).
    const std::vector<float> spectrum32 = RandomPowers(64, 3u);
    std::vector<double> spectrum(spectrum32.begin(), spectrum32.end());
    spectrum[7] = 1e-30; // folds into a subnormal, stored as +0
    for (const int size : {2, 16, 64}) {
        // Bins past half the size have no spectrum values and must keep their old power. With size
        // 16 and 11 bins, bins 0 to 8 are folded and bins 9 and 10 stay as they were.
        for (int bins = 0; bins <= size / 2 + 3; ++bins) {
            std::vector<float> powers = RandomPowers(bins, 4u);
            // An old power of 0 can never exceed the new one, so this bin takes the rising factor.
            if (bins > 2)
                powers[2] = 0.0f;
            // The pass updates the powers in place, so the expected values must start from a copy
            // made before the call.
            std::vector<float> expected = powers;
            const double scale = 4.0 / (size * size), rise = 0.25, fall = 0.875;
            const int half = size / 2;
            for (int j = 0; j < std::min(bins, half + 1); ++j) {
                // The spectrum is packed: element 0 is the real value at 0 Hz, element 1 the real
                // value at half the rate, and each bin j between them has its real and imaginary
                // parts at 2j and 2j + 1. Bin half needs its own case, as 2 * half would lie past
                // the end.
                const double raw = j == 0 ? spectrum[0] * spectrum[0]
                                   : j == half
                                       ? spectrum[1] * spectrum[1]
                                       : spectrum[2 * j] * spectrum[2 * j] + spectrum[2 * j + 1] * spectrum[2 * j + 1];
                expected[static_cast<std::size_t>(j)] =
                    PlainFold(raw, scale, rise, fall, expected[static_cast<std::size_t>(j)]);
            }
            Passes().foldPowers(spectrum.data(), size, bins, scale, rise, fall, powers.data());
            ASSERT_EQ(Bits(powers), Bits(expected)) << "size " << size << " bins " << bins;
        }
    }
}

TEST_P(SpectrumPassesOf, FindTheLargestPowerWhereverItLies) {
    for (int count = 0; count <= kLongestPass; ++count) {
        for (int at = 0; at < count; ++at) {
            std::vector<float> powers(static_cast<std::size_t>(count), 0.5f);
            powers[static_cast<std::size_t>(at)] = 3.0f;
            // A NaN right after the largest value, or at the front when that value is last, must
            // neither be returned nor hide the 3.
            if (count > 1)
                powers[static_cast<std::size_t>((at + 1) % count)] = std::numeric_limits<float>::quiet_NaN();
            ASSERT_EQ(Passes().largestPower(powers.data(), count), 3.0f) << "count " << count << " at " << at;
        }
    }
    // An empty array gives 0, and the null pointer shows that nothing is read for it.
    EXPECT_EQ(Passes().largestPower(nullptr, 0), 0.0f);
}

// The curve points of one update as the analyzer computed them pass after pass over whole arrays.
void PlainCurvePoints(const std::vector<float>& powers, const float* weights, const SCurvePointsSettings& settings,
                      std::vector<float>& current, std::vector<float>& peak, std::vector<float>& average) {
    const int count = static_cast<int>(powers.size());
    std::vector<float> levels(powers.size());
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Gain and weight are two separate multiplications, each with its own rounding.
        // Multiplying them together first could change the last bit.
        levels[at] = powers[at] * settings.gain;
        // Point 0 is never weighted, even when weights are given, so its weight has no effect.
        if (weights != nullptr && i > 0)
            levels[at] = levels[at] * weights[at];
    }
    // This is the dispatching conversion, not the variant under test. The comparison to the bit
    // works only because every instruction set's conversion gives the same bits.
    Orvik::Audio::DSP::Algorithm::PowersTodB(levels.data(), current.data(), count, settings.threshold, settings.floor);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The peak sinks by a fixed number of decibels per update unless the current level is
        // higher: with a fall of 0.3, a peak of -20 over a level of -30 becomes -20.3.
        peak[at] = std::max(current[at], peak[at] - settings.peakFall);
        // With averaged 3 and toAverage 0.25, an average of -20 and a level of -30 give (-60 - 30)
        // * 0.25 = -22.5. A steady level stays where it is, because 3 + 1 parts are divided by 4.
        average[at] = (settings.averaged * average[at] + current[at]) * settings.toAverage;
    }
}

TEST_P(SpectrumPassesOf, CurvePointsOfEveryPointCountAsPassAfterPass) {
    // Counts around the vector widths and around the blocks of 512 points the pass takes at once.
    std::vector<int> counts;
    for (int count = 0; count <= kLongestPass; ++count)
        counts.push_back(count);
    // These lie just below, at and just above one block, then at two blocks and 6 points, three
    // full blocks, and three blocks and 7 points.
    for (const int count : {511, 512, 513, 1030, 1536, 1543})
        counts.push_back(count);
    const SCurvePointsSettings settings{1.7f, 1e-30f, -250.0f, 0.3f, 3.0f, 0.25f};
    const float subnormal = std::bit_cast<float>(0x00000123u);
    for (const int count : counts) {
        std::vector<float> powers = RandomPowers(count, 5u);
        const std::vector<float> weights = RandomPowers(count, 6u);
        // Zero powers, in the first block and in a later one, take the floor under a positive
        // threshold and the exact logarithm (-inf) at a threshold of 0, as a subnormal level does;
        // NaN takes the floor.
        for (const int at : {3, 517})
            if (at < count)
                powers[static_cast<std::size_t>(at)] = 0.0f;
        if (count > 5)
            powers[5] = std::numeric_limits<float>::quiet_NaN();
        if (count > 8)
            powers[8] = subnormal;
        for (const bool weighted : {false, true}) {
            for (const float threshold : {settings.threshold, 0.0f}) {
                SCurvePointsSettings these = settings;
                these.threshold = threshold;
                // Peak and average are both read and updated by a pass, so each combination starts
                // from fresh values, and the plain and the vectorised computation get identical
                // copies.
                std::vector<float> peak = RandomPowers(count, 8u), average = RandomPowers(count, 9u);
                std::vector<float> expectedCurrent(static_cast<std::size_t>(count) + 1, -1.0f),
                    expectedPeak = peak, expectedAverage = average;
                std::vector<float> current(expectedCurrent);
                // A null pointer stands for no weighting.
                const float* w = weighted ? weights.data() : nullptr;
                PlainCurvePoints(powers, w, these, expectedCurrent, expectedPeak, expectedAverage);
                Passes().curvePoints(powers.data(), w, count, these, current.data(), peak.data(), average.data());
                const std::string what = "count " + std::to_string(count) + (weighted ? ", weighted" : "") +
                                         ", threshold " + std::to_string(threshold);
                ASSERT_EQ(Bits(current), Bits(expectedCurrent)) << what;
                ASSERT_EQ(Bits(peak), Bits(expectedPeak)) << what;
                ASSERT_EQ(Bits(average), Bits(expectedAverage)) << what;
                EXPECT_EQ(current.back(), -1.0f) << "nothing written past the count";
            }
        }
    }
}

// The parameter indexes the names directly, so a value added to the instantiation needs a name
// here as well. GoogleTest accepts only letters, digits and underscores in such names, and they
// must be unique.
std::string InstructionSetName(const testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Baseline", "Avx2", "Avx512"};
    return kNames[info.param];
}

// All three indices are listed whatever the processor runs, so an unsupported set is reported as
// skipped instead of silently missing.
INSTANTIATE_TEST_SUITE_P(InstructionSets, SpectrumPassesOf, testing::Values(0, 1, 2), InstructionSetName);

} // namespace
