// Tests of what the ready-made filters share: the three-entry parameter ramp, the channel-0 block
// loop over strided streams, and processing on the audio path without allocating.
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

#include "FilterTestSupport.h"
#include "Orvik/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Orvik/Audio/DSP/Filters/FastCompressor.h"
#include "Orvik/Audio/DSP/Filters/Gain.h"
#include "Orvik/Audio/DSP/Filters/HighShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/PeakFilter.h"
#include "Orvik/Audio/DSP/Filters/PeakMeter.h"
#include "Orvik/Audio/DSP/Filters/SpectrumAnalyzer.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orvik::Audio::DSP;
using namespace Orvik::Audio::DSP::Filters;

namespace {

// Checks the pieces the filters share on small hand-computed cases, then runs seven ready-made
// filters through the whole contract. This struct is a minimal ramp entry: the ramp needs a type
// that can advance by another of its kind, and plain addition makes the expected sums easy to
// follow. The block loop is tested with a function that remembers its last input, which exposes a
// wrong order of reads and writes. The last test lets each filter run one block before it starts
// counting allocations.
struct SAdditive {
    float value = 0.0f;
    void Advance(const SAdditive& increment) { value += increment.value; }
};

} // namespace

TEST(ParamsRamp, FollowsValueIncrementAndSecondOrderIncrement) {
    TParamsRamp<SAdditive> ramp;
    const auto variations = OrvikTest::Variations({{1.0f}, {0.1f}, {0.01f}});
    const auto toEntry = [](const Orvik::Containers::IConstValueVector<float>& values) {
        return SAdditive{values.GetValue(0)};
    };
    // Start returns the number of entries it found, and that number is what Advance takes to
    // decide which entries move.
    ASSERT_EQ(ramp.Start(variations.get(), toEntry), 3);
    ramp[0] = SAdditive{1.0f};
    // The increment moves before the value: 0.1 becomes 0.11 and gives 1.11, then 0.12 gives 1.23
    // and 0.13 gives 1.36. The other order would give 1.10 first.
    const float expected[] = {1.0f, 1.11f, 1.23f, 1.36f};
    for (float value : expected) {
        EXPECT_NEAR(ramp[0].value, value, 1e-6f);
        EXPECT_TRUE(ramp.Advance(3));
    }
    // Null variations count as 0 entries. With 0 or 1 entries there is no increment, so Advance
    // returns false and the value stays as it is.
    EXPECT_EQ(ramp.Start(nullptr, toEntry), 0);
    EXPECT_FALSE(ramp.Advance(0));
    const auto single = OrvikTest::Variations({{5.0f}});
    EXPECT_EQ(ramp.Start(single.get(), toEntry), 1);
    const float before = ramp[0].value;
    EXPECT_FALSE(ramp.Advance(1));
    EXPECT_EQ(ramp[0].value, before);
}

TEST(ProcessFirstChannel, ReadsAndWritesChannelZeroAtTheirStridesInPlace) {
    // Two interleaved channels processed in place: only channel 0 changes.
    float interleaved[] = {1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f};
    CAudioStream streams[2];
    for (int c = 0; c < 2; ++c) {
        // Both streams share one buffer and differ in their offset. The length counts the floats
        // of the whole buffer, not the 3 samples of one channel.
        streams[c].buffer = interleaved;
        streams[c].offset = c;
        streams[c].length = 6;
        streams[c].stride = 2;
    }
    CAudioStreams vector(2, streams);
    float previous = 0.0f;
    // Adding the previous input turns 1, 2, 3 into 1, 3, 5. Keeping x rather than y matters in
    // place, since the buffer already holds the output of earlier samples.
    ProcessFirstChannel(vector, vector, 3, [&](float x) {
        const float y = x + previous;
        previous = x;
        return y;
    });
    const float expected[] = {1.0f, -1.0f, 3.0f, -2.0f, 5.0f, -3.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(interleaved[i], expected[i]) << i;
    // Without an input channel the function is not applied to the output, so 99 must not appear in
    // the buffer.
    CAudioStreams none(0, nullptr);
    ProcessFirstChannel(none, vector, 3, [](float) -> float { return 99.0f; });
    EXPECT_EQ(interleaved[0], 1.0f);
}

TEST(ReadyMadeFilters, ProcessBlocksWithoutAllocating) {
    const struct {
        const char* name;
        std::function<IFilter*()> make;
        std::vector<std::vector<float>> variations; // values, then increments
    } kFilters[] = {
        {"peak", [] { return new CPeakFilter(); }, {{1000.0f, 1.0f, 6.0f}, {1.0f, 0.001f, 0.01f}, {0.01f, 0.0f, 0.0f}}},
        {"high shelf", [] { return new CHighShelfFilter(); }, {{3000.0f, -6.0f}, {-2.0f, 0.01f}}},
        {"gain", [] { return new CGain(); }, {{-3.0f}, {0.01f}}},
        {"limiter", [] { return new CBrickwallLimiter(); }, {{0.1f, 6.0f}, {0.001f, 0.01f}}},
        {"compressor",
         [] { return new CFastCompressor(); },
         {{5.0f, 100.0f, -12.0f, 0.5f, 6.0f}, {0.01f, 0.1f, 0.01f, 0.0f, 0.0f}}},
        {"meter", [] { return new CPeakMeter(); }, {{0.0f, 10.0f, 300.0f, 1000.0f, 20.0f, 0.0f, 0.0f}}},
        {"spectrum analyzer",
         [] { return new CSpectrumAnalyzer(); },
         {{6.0f, 50.0f, 10.0f, 100.0f, 20.0f, -100.0f, 5.0f}}},
    };
    constexpr int kSamples = 4096;
    for (const auto& f : kFilters) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<IFilter> filter(f.make());
        // The first row sets the parameter count, and that many floats are read from each row, so
        // the rows of a filter must have equal length.
        const int paramsCount = static_cast<int>(f.variations[0].size());
        CParamsVariations variations(paramsCount);
        for (std::size_t i = 0; i < f.variations.size(); ++i)
            variations.SetValues(static_cast<int>(i), CParamsValues(paramsCount, f.variations[i].data()));
        variations.SetCount(static_cast<int>(f.variations.size()));
        // A peak of 1.5 exceeds full scale, which gives the limiter and the compressor something
        // to reduce.
        std::vector<float> left = OrvikTest::Noise(kSamples, 1.5f, 1);
        std::vector<float> right = OrvikTest::Noise(kSamples, 1.5f, 2);
        CAudioStream streams[2];
        streams[0].buffer = left.data();
        streams[1].buffer = right.data();
        for (CAudioStream& stream : streams)
            stream.length = kSamples;
        // The same vector serves as input and output, so each block processes the result of the
        // one before.
        CAudioStreams vector(2, streams);
        CProcessData data;
        data.inputs = &vector;
        data.outputs = &vector;
        data.samplesCount = kSamples;
        data.paramsVariations = &variations;
        bool reset = true;
        filter->SetSamplingRate(44100.0, reset);
        filter->Process(data); // the first block may size what the parameters ask for
        // Created only now, so that building the filter, the signals and the variations stays out
        // of the count.
        const OrvikTest::CAllocationCounter allocations;
        for (int block = 0; block < 4; ++block) {
            filter->Process(data);
            // UpdateOutputs runs inside the counted loop, so it must not allocate either.
            filter->UpdateOutputs();
        }
        EXPECT_EQ(allocations.Count(), 0);
    }
}
