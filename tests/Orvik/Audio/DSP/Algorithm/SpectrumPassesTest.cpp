// Tests of the FFT analyzer's vectorised passes: at every length around the vector widths (so that
// the loops end in partial vectors), each instruction set's pass gives the plain element-by-element
// result to the bit.
#include "Orvik/Audio/DSP/Algorithm/SpectrumPasses.h"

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

using Orvik::Audio::DSP::Algorithm::SSpectrumPasses;
namespace Detail = Orvik::Audio::DSP::Algorithm::Detail;

namespace {

constexpr int kLongestPass = 41;

std::vector<float> RandomPowers(int count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> exponent(-40.0f, 2.0f);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& value : values)
        value = std::pow(10.0f, exponent(generator));
    return values;
}

template <class T> std::vector<std::uint64_t> Bits(const std::vector<T>& values) {
    std::vector<std::uint64_t> bits;
    for (const T value : values) {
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
    void SetUp() override {
        if (GetParam() >= Detail::GetSpectrumPassesVariantCount())
            GTEST_SKIP() << "the processor does not run this instruction set";
    }
    const SSpectrumPasses& Passes() const { return Detail::GetSpectrumPassesVariant(GetParam()); }
};

TEST_P(SpectrumPassesOf, CopyEveryStrideAndLength) {
    const std::vector<float> source = RandomPowers(3 * kLongestPass, 1u);
    for (const int stride : {1, 2, 3}) {
        for (int count = 0; count <= kLongestPass; ++count) {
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
    const double c = p >= q ? rise : fall;
    return Orvik::Audio::DSP::Algorithm::FlushSubnormal(static_cast<float>(p + (q - p) * c));
}

TEST_P(SpectrumPassesOf, FoldEveryBinCountIntoTheSamePowers) {
    // Bin counts below, at and above half the size plus one (rates under 44 kHz give the last).
    const std::vector<float> spectrum32 = RandomPowers(64, 3u);
    std::vector<double> spectrum(spectrum32.begin(), spectrum32.end());
    spectrum[7] = 1e-30; // folds into a subnormal, stored as +0
    for (const int size : {2, 16, 64}) {
        for (int bins = 0; bins <= size / 2 + 3; ++bins) {
            std::vector<float> powers = RandomPowers(bins, 4u);
            if (bins > 2)
                powers[2] = 0.0f;
            std::vector<float> expected = powers;
            const double scale = 4.0 / (size * size), rise = 0.25, fall = 0.875;
            const int half = size / 2;
            for (int j = 0; j < std::min(bins, half + 1); ++j) {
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
            if (count > 1)
                powers[static_cast<std::size_t>((at + 1) % count)] = std::numeric_limits<float>::quiet_NaN();
            ASSERT_EQ(Passes().largestPower(powers.data(), count), 3.0f) << "count " << count << " at " << at;
        }
    }
    EXPECT_EQ(Passes().largestPower(nullptr, 0), 0.0f);
}

TEST_P(SpectrumPassesOf, WeighAndAverageEveryPointCount) {
    const float gain = 1.7f, peakFall = 0.3f, averaged = 3.0f, toAverage = 0.25f;
    for (int count = 0; count <= kLongestPass; ++count) {
        const std::vector<float> powers = RandomPowers(count, 5u);
        const std::vector<float> weights = RandomPowers(count, 6u);
        for (const bool weighted : {false, true}) {
            std::vector<float> expected(static_cast<std::size_t>(count)), levels(expected.size());
            for (int i = 0; i < count; ++i) {
                const auto at = static_cast<std::size_t>(i);
                expected[at] = powers[at] * gain;
                if (weighted && i > 0)
                    expected[at] = expected[at] * weights[at];
            }
            Passes().levels(powers.data(), weighted ? weights.data() : nullptr, count, gain, levels.data());
            ASSERT_EQ(Bits(levels), Bits(expected)) << "count " << count << (weighted ? ", weighted" : "");
        }

        std::vector<float> current = RandomPowers(count, 7u), peak = RandomPowers(count, 8u),
                           average = RandomPowers(count, 9u);
        if (count > 3)
            current[3] = -std::numeric_limits<float>::infinity();
        std::vector<float> expectedPeak = peak, expectedAverage = average;
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            expectedPeak[at] = std::max(current[at], peak[at] - peakFall);
            expectedAverage[at] = (averaged * average[at] + current[at]) * toAverage;
        }
        Passes().peakAndAverage(current.data(), count, peakFall, averaged, toAverage, peak.data(), average.data());
        ASSERT_EQ(Bits(peak), Bits(expectedPeak)) << "count " << count;
        ASSERT_EQ(Bits(average), Bits(expectedAverage)) << "count " << count;
    }
}

std::string InstructionSetName(const testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Baseline", "Avx2", "Avx512"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, SpectrumPassesOf, testing::Values(0, 1, 2), InstructionSetName);

} // namespace
