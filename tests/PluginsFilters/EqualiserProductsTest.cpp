// Tests that hold for all six equaliser products (the parametric and the three-band equaliser,
// each mono, stereo and mid/side): copies of a running product outlive their source, processing
// allocates nothing, and the mid/side products give back a neutral equaliser's input for every
// "Center", also while it ramps in a block, and widen the image with a louder side.
#include "PluginsFilters/Brevane.h"
#include "PluginsFilters/Kestrune.h"
#include "PluginsFilters/StereoBrevane.h"
#include "PluginsFilters/StereoKestrune.h"
#include "PluginsFilters/WideningBrevane.h"
#include "PluginsFilters/WideningKestrune.h"

#include "PluginsFilters/EqualiserTestSupport.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;
using Orvik::Audio::DSP::IFilter;

// Sets every parameter named `base`, alone or with a channel marker (" (L)", " (Mid)" ...).
void SetNamed(const IFilter& filter, CParamsValues& values, const char* base, float value) {
    // Index i serves both the parameter info and the values, so `values` must have been sized for
    // this same filter. A base that matches no parameter changes nothing and gives no error.
    const auto& info = filter.GetInputParamsInfo();
    const std::size_t length = std::strlen(base);
    for (int i = 0; i < info.GetCount(); ++i) {
        const char* name = info.GetAt(i)->GetName();
        // Matching the prefix is not enough: the name must end there or go on with " (". So "Gain"
        // hits "Gain" and "Gain (Side)" but not "Gain 1", and a base that carries its marker, such
        // as "Pre (Side)", hits that one channel only.
        if (std::strncmp(name, base, length) == 0 &&
            (name[length] == '\0' || std::strncmp(name + length, " (", 2) == 0))
            values.SetValue(i, value);
    }
}

struct SProduct {
    const char* name;
    // Gives a fresh filter owned by the caller, so no test inherits the state another one left
    // behind.
    std::function<std::unique_ptr<IFilter>()> make;
    // Names and values of the parameters that put every part of the product to work.
    std::vector<std::pair<const char*, float>> busy;
    // The side channel's gain in dB (mid/side products only).
    const char* sideGain = nullptr;
};

// One table serves the mono, stereo and mid/side variant, because SetNamed spreads each entry over
// the channel markers.
const std::vector<std::pair<const char*, float>> kBusyBrevane = {
    {"Oversample", 1},  {"Limiter", 1},       {"Non Linear", 40}, {"Low Active", 1},    {"Low Cut", 1},
    {"Low Freq", 80},   {"Band 1 Active", 1}, {"Gain 1", 6},      {"Band 3 Active", 1}, {"Gain 3", -9},
    {"High Active", 1}, {"High Freq", 9000},  {"High Gain", -4},  {"Pre", 2},           {"Post", -1},
};
const std::vector<std::pair<const char*, float>> kBusyKestrune = {
    {"Gain", 2}, {"Frequency", 900}, {"Bandwidth", 1.5f}, {"Low", 6}, {"Mid", -9}, {"High", 4},
};

// The entries copy the two tables above while globals are being initialised. That runs in order of
// definition within a source file, so the tables must stay above this array.
const SProduct kProducts[] = {
    {"Brevane", [] { return std::unique_ptr<IFilter>(new CBrevane()); }, kBusyBrevane},
    {"Stereo Brevane", [] { return std::unique_ptr<IFilter>(new CStereoBrevane()); }, kBusyBrevane},
    {"Widening Brevane", [] { return std::unique_ptr<IFilter>(new CWideningBrevane()); }, kBusyBrevane, "Pre (Side)"},
    {"Kestrune", [] { return std::unique_ptr<IFilter>(new CKestrune()); }, kBusyKestrune},
    {"Stereo Kestrune", [] { return std::unique_ptr<IFilter>(new CStereoKestrune()); }, kBusyKestrune},
    {"Widening Kestrune", [] { return std::unique_ptr<IFilter>(new CWideningKestrune()); }, kBusyKestrune,
     "Gain (Side)"},
};

CParamsValues BusyValues(const SProduct& product, const IFilter& filter) {
    // Starting from the defaults gives parameters that the busy table doesn't mention a valid
    // value.
    CParamsValues values = OrvikTest::Defaults(filter);
    for (const auto& [name, value] : product.busy)
        SetNamed(filter, values, name, value);
    return values;
}

// Counts inputs only. The tests pass the same number on as the output count, so they rely on a
// product having as many outputs as inputs.
int ChannelsOf(const IFilter& filter) { return filter.GetProcessInfo().GetInputsInfo().GetCount(); }

OrvikTest::Channels NoiseChannels(int channels, int samples, std::uint32_t seed) {
    OrvikTest::Channels signal;
    // The seed moves on by one per channel, so the channels carry different noise and a swapped or
    // duplicated channel shows up in a comparison.
    for (int c = 0; c < channels; ++c)
        signal.push_back(OrvikTest::Noise(samples, 0.4f, seed + static_cast<std::uint32_t>(c)));
    return signal;
}

// What a host does with a new filter: the rate without a reset, then the current values.
void Restart(IFilter& filter, const CParamsValues& values) {
    // Unlike Settle, this runs no silence afterwards. Whatever these calls set in motion falls
    // into the next processed block, where both copies have to show it alike.
    bool reset = false;
    filter.SetSamplingRate(44100.0, reset);
    filter.UpdateParams(values);
}

// Compares for exact equality, not within a tolerance. The loops take their sizes from `expected`,
// so `actual` needs at least as many channels and samples. A failed ASSERT leaves this helper
// only; the calling test is marked as failed but runs on.
void ExpectSameOutput(const OrvikTest::Channels& actual, const OrvikTest::Channels& expected) {
    for (std::size_t c = 0; c < expected.size(); ++c)
        for (std::size_t i = 0; i < expected[c].size(); ++i)
            ASSERT_EQ(actual[c][i], expected[c][i]) << "channel " << c << " sample " << i;
}

// Three products with one history: the copy of the first outlives its source, the copy of the
// second runs beside its source, the third is the reference. Both copies process alike, and the
// second source is left as the reference is, so no copy works on its source's sub-filters.
TEST(EqualiserProductsTest, CopyOfARunningProductWorksOnItsOwnSubFiltersOnceTheSourceIsGone) {
    for (const SProduct& product : kProducts) {
        SCOPED_TRACE(product.name);
        std::unique_ptr<IFilter> gone = product.make();
        std::unique_ptr<IFilter> kept = product.make();
        std::unique_ptr<IFilter> reference = product.make();
        const CParamsValues values = BusyValues(product, *gone);
        const int channels = ChannelsOf(*gone);
        // All three get the same values and the same noise seed. The noise leaves signal in the
        // filters' memories, which silence would not, so the clones below are taken from a filter
        // in mid-run.
        for (IFilter* filter : {gone.get(), kept.get(), reference.get()}) {
            OrvikTest::Settle(*filter, 44100.0, values);
            OrvikTest::ProcessBlock(*filter, NoiseChannels(channels, 2048, 7u), channels);
            filter->UpdateOutputs();
        }
        std::unique_ptr<IFilter> orphan(gone->Clone());
        // The source goes before its copy is used for the first time, so a pointer still leading
        // into the source would now dangle.
        gone.reset();
        std::unique_ptr<IFilter> sibling(kept->Clone());

        // Only the two copies are restarted. `kept` and `reference` carry on from their old state,
        // which is why they are compared with each other and not with the copies.
        for (IFilter* filter : {orphan.get(), sibling.get()})
            Restart(*filter, values);
        const OrvikTest::Channels input = NoiseChannels(channels, 8192, 11u);
        const OrvikTest::Channels fromOrphan = OrvikTest::ProcessBlock(*orphan, input, channels);
        // The equality checks below can't replace this one: two infinities of the same sign
        // compare equal.
        for (const auto& channel : fromOrphan)
            for (float y : channel)
                ASSERT_TRUE(std::isfinite(y));
        ExpectSameOutput(OrvikTest::ProcessBlock(*sibling, input, channels), fromOrphan);
        // The sibling has already processed its 8192 samples here. Had it worked on sub-filters of
        // `kept`, their state would have moved on and `kept` would differ from the untouched
        // reference.
        ExpectSameOutput(OrvikTest::ProcessBlock(*kept, input, channels),
                         OrvikTest::ProcessBlock(*reference, input, channels));

        orphan->UpdateOutputs();
        reference->UpdateOutputs();
        // Equal counts are asserted first because the loop uses one index for both filters'
        // curves.
        ASSERT_EQ(orphan->GetOutputCurves().GetCount(), reference->GetOutputCurves().GetCount());
        for (int curve = 0; curve < orphan->GetOutputCurves().GetCount(); ++curve) {
            for (float f : {20.0f, 80.0f, 900.0f, 5000.0f, 15000.0f}) {
                const float expected = reference->GetOutputCurves().GetValue(curve).GetValue(f);
                const float actual = orphan->GetOutputCurves().GetValue(curve).GetValue(f);
                ASSERT_TRUE(std::isfinite(actual)) << "curve " << curve << " at " << f;
                // The tolerance is relative above a magnitude of 1 and absolute below it: an
                // expected value of -9 allows 9e-4, while 0.2 allows 1e-4.
                ASSERT_NEAR(actual, expected, 1e-4f * std::max(1.0f, std::fabs(expected)))
                    << "curve " << curve << " at " << f;
            }
        }
    }
}

TEST(EqualiserProductsTest, CopyOfASettledCoreDrawsItsCurvesWithoutAParameterChange) {
    for (const SProduct& product : kProducts) {
        SCOPED_TRACE(product.name);
        std::unique_ptr<IFilter> source = product.make();
        const CParamsValues values = BusyValues(product, *source);
        OrvikTest::Settle(*source, 44100.0, values);
        source->UpdateOutputs(); // the source has nothing left to publish
        // The curve values are copied out now because the source is destroyed before the
        // comparison.
        std::vector<float> expected;
        for (int curve = 0; curve < source->GetOutputCurves().GetCount(); ++curve)
            expected.push_back(source->GetOutputCurves().GetValue(curve).GetValue(900.0f));
        std::unique_ptr<IFilter> copy(source->Clone());
        source.reset();
        // No UpdateParams comes between Clone and this call, so the copy has to publish its curves
        // from the state it was cloned with.
        copy->UpdateOutputs();
        for (int curve = 0; curve < copy->GetOutputCurves().GetCount(); ++curve)
            EXPECT_NEAR(copy->GetOutputCurves().GetValue(curve).GetValue(900.0f), expected[curve],
                        1e-4f * std::max(1.0f, std::fabs(expected[curve])))
                << "curve " << curve;
    }
}

// Streams over preallocated planar buffers, so that processing them allocates nothing here.
class CBlockStreams {
public:
    // m_out starts as a copy of m_in only to get the same shape. An object should stay where it
    // was built, since its streams and m_data hold pointers to its own members.
    CBlockStreams(int channels, int samples)
        : m_in(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(samples))), m_out(m_in),
          m_inStreams(static_cast<std::size_t>(channels)), m_outStreams(static_cast<std::size_t>(channels)),
          m_inputs(channels, m_inStreams.data()), m_outputs(channels, m_outStreams.data()) {
        for (int c = 0; c < channels; ++c) {
            m_in[c] = OrvikTest::Noise(samples, 0.4f, 3u + static_cast<std::uint32_t>(c));
            // The pointer is taken after the noise has been assigned, because that assignment may
            // replace the vector's storage.
            m_inStreams[c].buffer = m_in[c].data();
            m_inStreams[c].length = samples;
            m_outStreams[c].buffer = m_out[c].data();
            m_outStreams[c].length = samples;
        }
        m_data.inputs = &m_inputs;
        m_data.outputs = &m_outputs;
        m_data.samplesCount = samples;
    }

    // Returns the same object on each call with only the variations exchanged, so a later call
    // also changes what an earlier reference shows. The variations are held by pointer and must
    // live until Process returns; nullptr stands for a block without any.
    const Orvik::Audio::DSP::CProcessData& Data(const Orvik::Audio::DSP::IParamsVariations* variations) {
        m_data.paramsVariations = variations;
        return m_data;
    }

private:
    OrvikTest::Channels m_in;
    OrvikTest::Channels m_out;
    // Members are initialised in the order of declaration. Both stream vectors must stay above
    // m_inputs and m_outputs, which are built from their data pointers, and must not be resized
    // afterwards.
    std::vector<Orvik::Audio::DSP::CAudioStream> m_inStreams;
    std::vector<Orvik::Audio::DSP::CAudioStream> m_outStreams;
    Orvik::Audio::DSP::CAudioStreams m_inputs;
    Orvik::Audio::DSP::CAudioStreams m_outputs;
    Orvik::Audio::DSP::CProcessData m_data;
};

TEST(EqualiserProductsTest, ProcessingAllocatesNothingOnceTheBlockSizeIsKnown) {
    constexpr int kBlock = 512;
    for (const SProduct& product : kProducts) {
        SCOPED_TRACE(product.name);
        std::unique_ptr<IFilter> filter = product.make();
        const CParamsValues values = BusyValues(product, *filter);
        const int count = values.GetCount();
        OrvikTest::Settle(*filter, 44100.0, values);
        CBlockStreams streams(ChannelsOf(*filter), kBlock);
        // Ramps of every value, and a second set with the switches flipped (oversampling fades out,
        // switches and fades back in within the counted blocks).
        Orvik::Audio::DSP::CParamsVariations ramps(count);
        Orvik::Audio::DSP::CParamsValues increments(count);
        // An increment of 1e-4 per sample moves each value by about 0.05 over a block of 512
        // samples.
        for (int i = 0; i < count; ++i)
            increments.SetValue(i, 1e-4f);
        // Slot 0 holds the start values, slot 1 the change per sample and slot 2 the second-order
        // term, which is left at zero here.
        ramps.SetValues(0, values);
        ramps.SetValues(1, increments);
        ramps.SetValues(2, CParamsValues(count));
        CParamsValues flipped = values;
        // Where a product has no parameter of that name, the call leaves the values as they are.
        SetNamed(*filter, flipped, "Oversample", 0.0f);
        SetNamed(*filter, flipped, "Band 2 Active", 1.0f);
        Orvik::Audio::DSP::CParamsVariations switches(count);
        switches.SetValues(0, flipped);
        // With a count of 1 only the start values are in use, so the switches flip at once instead
        // of ramping.
        switches.SetCount(1);
        // Buffers that are first needed for this block size or for ramps can be allocated here,
        // before counting starts.
        for (int warmUp = 0; warmUp < 4; ++warmUp)
            filter->Process(streams.Data(&ramps));

        // Everything the test itself needs exists by now. Code added between this line and the
        // check must not allocate either, or it would be counted against the filter.
        const OrvikTest::CAllocationCounter counter;
        for (int block = 0; block < 8; ++block)
            filter->Process(streams.Data(&ramps));
        // The flipped values go in with block 0 only; the other 39 blocks bring no variations, so
        // the fades run on undisturbed.
        for (int block = 0; block < 40; ++block) // 460 ms: the whole oversampling switch
            filter->Process(streams.Data(block == 0 ? &switches : nullptr));
        filter->ProcessEmptyInput(streams.Data(nullptr));
        EXPECT_EQ(counter.Count(), 0);
    }
}

TEST(EqualiserProductsTest, MidSideProductsWithANeutralEqualiserGiveBackTheInputForEveryCenter) {
    for (const SProduct& product : kProducts) {
        // A side gain name marks the mid/side products; the mono and stereo ones have none and are
        // skipped.
        if (product.sideGain == nullptr)
            continue;
        for (float center : {-100.0f, -40.0f, 0.0f, 0.24f, 30.0f, 100.0f}) {
            SCOPED_TRACE(testing::Message() << product.name << " at " << center);
            std::unique_ptr<IFilter> filter = product.make();
            CParamsValues values = OrvikTest::Defaults(*filter);
            // Center is addressed by its index, so it has to remain the first parameter of the
            // mid/side products.
            values.SetValue(0, center);
            OrvikTest::Settle(*filter, 44100.0, values);
            // Different seeds make left and right unequal, so there is signal in both mid and
            // side.
            const std::vector<float> left = OrvikTest::Noise(2048, 0.5f, 1u);
            const std::vector<float> right = OrvikTest::Noise(2048, 0.5f, 2u);
            const OrvikTest::Channels output = OrvikTest::ProcessBlock(*filter, {left, right}, 2);
            // At both ends of the range the output must equal the input exactly; in between, 1e-6
            // leaves room for rounding.
            const float tolerance = std::fabs(center) == 100.0f ? 0.0f : 1e-6f;
            for (std::size_t i = 0; i < left.size(); ++i) {
                ASSERT_NEAR(output[0][i], left[i], tolerance) << i;
                ASSERT_NEAR(output[1][i], right[i], tolerance) << i;
            }
        }
    }
}

TEST(EqualiserProductsTest, MidSideProductsWidenTheImageWithSixDecibelsOnTheSide) {
    for (const SProduct& product : kProducts) {
        if (product.sideGain == nullptr)
            continue;
        SCOPED_TRACE(product.name);
        std::unique_ptr<IFilter> filter = product.make();
        CParamsValues values = OrvikTest::Defaults(*filter);
        // This is 6.0206 dB, a factor of 2. A plain 6 dB would give 1.9953, and a sample of 0.25
        // would then miss its doubled value by about 1e-3, far outside the 1e-5 allowed below.
        SetNamed(*filter, values, product.sideGain, 20.0f * std::log10(2.0f));
        OrvikTest::Settle(*filter, 44100.0, values);
        const std::vector<float> x = OrvikTest::Noise(1024, 0.25f);
        std::vector<float> minusX(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            minusX[i] = -x[i];
        // Equal channels have no side signal, so the raised side gain must not touch them: 0.2 and
        // 0.2 stay as they are. Opposite channels are all side, so 0.2 and -0.2 become 0.4 and
        // -0.4.
        const OrvikTest::Channels same = OrvikTest::ProcessBlock(*filter, {x, x}, 2);
        const OrvikTest::Channels opposite = OrvikTest::ProcessBlock(*filter, {x, minusX}, 2);
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_NEAR(same[0][i], x[i], 1e-6f);
            ASSERT_NEAR(same[1][i], x[i], 1e-6f);
            ASSERT_NEAR(opposite[0][i], 2.0f * x[i], 1e-5f);
            ASSERT_NEAR(opposite[1][i], -2.0f * x[i], 1e-5f);
        }
    }
}

TEST(EqualiserProductsTest, MidSideProductsStayTransparentWhileCenterRampsInABlock) {
    for (const SProduct& product : kProducts) {
        if (product.sideGain == nullptr)
            continue;
        SCOPED_TRACE(product.name);
        std::unique_ptr<IFilter> filter = product.make();
        CParamsValues values = OrvikTest::Defaults(*filter);
        // Settling at the ramp's start value avoids a jump of Center at the first sample of the
        // block.
        values.SetValue(0, -80.0f);
        OrvikTest::Settle(*filter, 44100.0, values);
        // Center from -80 % with a per-sample increment and a second-order term: about +84 % after
        // 2048 samples, passing through 0.
        CParamsValues increment(values.GetCount());
        increment.SetValue(0, 0.07f);
        CParamsValues second(values.GetCount());
        // The increment itself grows by this much per sample, from 0.07 to about 0.09. After n
        // samples Center is near -80 + 0.07 n + 0.000005 n², which crosses 0 around sample 1062
        // and gives -80 + 143.4 + 21.0 at 2048.
        second.SetValue(0, 1e-5f);
        Orvik::Audio::DSP::CParamsVariations ramp(values.GetCount());
        ramp.SetValues(0, values);
        ramp.SetValues(1, increment);
        ramp.SetValues(2, second);
        const std::vector<float> left = OrvikTest::Noise(2048, 0.5f, 5u);
        const std::vector<float> right = OrvikTest::Noise(2048, 0.5f, 6u);
        const OrvikTest::Channels output = OrvikTest::ProcessBlock(*filter, {left, right}, 2, &ramp);
        // The bound holds at each sample, so the split into mid and side and the way back have to
        // follow the same Center value while it moves. The tolerance is twice that of the fixed
        // settings.
        for (std::size_t i = 0; i < left.size(); ++i) {
            ASSERT_NEAR(output[0][i], left[i], 2e-6f) << i;
            ASSERT_NEAR(output[1][i], right[i], 2e-6f) << i;
        }
    }
}

} // namespace
} // namespace PluginsFilters
