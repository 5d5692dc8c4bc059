// Tests of the core filter base through a small fake core: sample-rate changes with and without
// default parameters, tail gating of blocks without input, and the shared empty outputs.
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"

#include "FakeCoreFilter.h"
#include "Orvik/Audio/DSP/EmptyFilterObjects.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace Orvik::Audio::DSP;
using OrvikTest::CFakeCore;
using OrvikTest::CInterleavedBlock;

namespace {

// Describes a block without input: null inputs, with the length taken from the outputs. The result
// points into the outputs and the variations, so both must outlive the call that uses it.
CProcessData EmptyInputBlock(CInterleavedBlock& outputs, const IParamsVariations* variations = nullptr) {
    return {nullptr, &outputs.Streams(), outputs.GetFrames(), variations};
}

// The length comes from the inputs, so the outputs need at least as many frames.
CProcessData InputBlock(CInterleavedBlock& inputs, CInterleavedBlock& outputs) {
    return {&inputs.Streams(), &outputs.Streams(), inputs.GetFrames(), nullptr};
}

} // namespace

TEST(BaseCoreDSPFilter, StartsWithoutRateTailLatencyOrDescriptionsOfOutputs) {
    const CFakeCore core;
    EXPECT_EQ(core.GetSamplingRate(), 0.0);
    EXPECT_EQ(core.GetTailSize(), 0);
    EXPECT_EQ(core.GetLatency(), 0);
    EXPECT_EQ(core.GetSilenceCounter(), 0);
    EXPECT_EQ(core.GetOutputParamsInfo().GetCount(), 0);
    EXPECT_EQ(core.GetOutputStringsInfo().GetCount(), 0);
    EXPECT_EQ(core.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(core.GetOutputSurfacesInfo().GetCount(), 0);
    EXPECT_EQ(const_cast<CFakeCore&>(core).GetOutputDataSync(), nullptr);
}

TEST(BaseCoreDSPFilter, CoresWithoutOutputsOfAKindShareOneEmptyCollectionOfThatKind) {
    CFakeCore first;
    CFakeCore second;
    EXPECT_EQ(&first.GetOutputParamsValues(), &second.GetOutputParamsValues());
    EXPECT_EQ(&first.GetOutputParamsValues(), &GetEmptyParamsValues());
    EXPECT_EQ(&first.GetOutputStrings(), &second.GetOutputStrings());
    EXPECT_EQ(&first.GetOutputCurves(), &second.GetOutputCurves());
    EXPECT_EQ(&first.GetOutputSurfaces(), &second.GetOutputSurfaces());
    // The curve flags of one core are compared with the surface flags of the other, so both kinds
    // of flags come from one shared empty collection.
    EXPECT_EQ(&first.GetOutputCurvesDirtyFlags(), &second.GetOutputSurfacesDirtyFlags());
    EXPECT_EQ(&first.GetLegacyPresets(), &second.GetLegacyPresets());

    EXPECT_EQ(first.GetOutputParamsValues().GetCount(), 0);
    EXPECT_EQ(first.GetOutputParamsValues().GetValue(0), 0.0f); // reading past the end is harmless
    EXPECT_EQ(first.GetOutputStrings().GetCount(), 0);
    EXPECT_EQ(first.GetOutputCurves().GetCount(), 0);
    EXPECT_EQ(first.GetOutputSurfaces().GetCount(), 0);
    EXPECT_EQ(first.GetOutputCurvesDirtyFlags().GetCount(), 0);
    EXPECT_EQ(first.GetOutputSurfacesDirtyFlags().GetCount(), 0);
    EXPECT_EQ(first.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(first.GetLegacyPresets().GetStoredCount(), 0);
}

TEST(BaseCoreDSPFilter, SetSamplingRateWithResetAppliesDefaultsThenResetsThenUpdatesOutputs) {
    CFakeCore core;
    // The flag goes in and out: the caller asks for the defaults with it, and the core may change
    // it during the call.
    bool resetParams = true;
    core.SetSamplingRate(44100.0, resetParams);

    EXPECT_TRUE(resetParams);
    EXPECT_EQ(core.GetSamplingRate(), 44100.0);
    EXPECT_EQ(core.gain, 1.0f);
    EXPECT_EQ(core.mode, 2.0f);
    using E = CFakeCore::EEvent;
    // The order matters: the core learns the new rate first, so the defaults are applied at that
    // rate; the reset follows the new values, and the outputs come last, so they reflect the
    // finished state.
    EXPECT_EQ(core.Events(), (std::vector<E>{E::kOnSamplingRateChanged, E::kUpdateParams, E::kReset,
                                             E::kUpdateOutputParamsValues, E::kUpdateOutputCurves}));
}

TEST(BaseCoreDSPFilter, SetSamplingRateWithoutResetKeepsTheValuesButResetsAndUpdatesOutputs) {
    CFakeCore core;
    bool resetParams = true;
    core.SetSamplingRate(44100.0, resetParams);
    // Both values differ from the defaults 1 and 2, so a default applied by mistake would be
    // noticed.
    const float values[] = {0.5f, 3.0f};
    core.UpdateParams(CParamsValues(2, values));
    core.SetTailSize(1000);
    CInterleavedBlock outputs(2, 512);
    // One block below the tail of 1000 moves the counter to 512, which gives the later reset
    // something to clear.
    core.ProcessEmptyInput(EmptyInputBlock(outputs));
    ASSERT_EQ(core.GetSilenceCounter(), 512);
    // Drops what the preparation recorded, so the list below holds only the second rate change.
    core.ClearEvents();

    resetParams = false;
    core.SetSamplingRate(48000.0, resetParams);

    EXPECT_FALSE(resetParams);
    EXPECT_EQ(core.GetSamplingRate(), 48000.0);
    EXPECT_EQ(core.gain, 0.5f);
    EXPECT_EQ(core.mode, 3.0f);
    EXPECT_EQ(core.GetSilenceCounter(), 0);
    using E = CFakeCore::EEvent;
    // Compared with a change that applies defaults, only the parameter update is absent. The reset
    // still runs and brings the counter from 512 to 0.
    EXPECT_EQ(core.Events(), (std::vector<E>{E::kOnSamplingRateChanged, E::kReset, E::kUpdateOutputParamsValues,
                                             E::kUpdateOutputCurves}));
}

TEST(BaseCoreDSPFilter, CoreMayAskForTheDefaultsWhenTheRateChanges) {
    CFakeCore core;
    // Makes the fake core raise the flag from within the rate change. The caller passes false and
    // gets true back, and the values 0.5 and 3 give way to the defaults, so the flag must be read
    // after the core was told of the rate.
    core.askForDefaults = true;
    const float values[] = {0.5f, 3.0f};
    core.UpdateParams(CParamsValues(2, values));
    bool resetParams = false;
    core.SetSamplingRate(96000.0, resetParams);
    EXPECT_TRUE(resetParams);
    EXPECT_EQ(core.gain, 1.0f);
    EXPECT_EQ(core.mode, 2.0f);
}

TEST(BaseCoreDSPFilter, UpdateOutputsComputesValuesThenCurves) {
    CFakeCore core;
    core.UpdateOutputs();
    using E = CFakeCore::EEvent;
    EXPECT_EQ(core.Events(), (std::vector<E>{E::kUpdateOutputParamsValues, E::kUpdateOutputCurves}));
}

TEST(BaseCoreDSPFilter, EmptyInputIsProcessedAsSilenceWhileTheTailLastsThenSkipped) {
    struct Case {
        int tail;
        int blockSize;
        std::vector<bool> results; // one per block without input
    };
    // A block is processed while the counter before it is below the tail, and the counter then
    // grows by the block. With tail 1025 the counters 0, 512 and 1024 pass and 1536 does not; with
    // tail 1024 the third block is already skipped, because equal is not below. A zero or negative
    // tail lets no block through.
    const Case cases[] = {
        {1000, 512, {true, true, false, false}}, // counters 0 and 512 lie below 1000
        {1024, 512, {true, true, false}},
        {1025, 512, {true, true, true, false}},
        {0, 512, {false, false}}, // no tail: the first block is already skipped
        {-5, 64, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tail << ", blocks of " << c.blockSize);
        CFakeCore core;
        bool resetParams = true;
        core.SetSamplingRate(44100.0, resetParams);
        core.SetTailSize(c.tail);
        core.offset = 0.25f; // shows which blocks the core wrote
        CInterleavedBlock outputs(2, c.blockSize);
        int processed = 0;
        for (std::size_t block = 0; block < c.results.size(); ++block) {
            SCOPED_TRACE(block);
            // A third value, neither the core's 0.25 nor silence, exposes outputs that a block
            // left untouched.
            outputs.Fill(7.0f);
            const bool sounding = core.ProcessEmptyInput(EmptyInputBlock(outputs));
            EXPECT_EQ(sounding, c.results[block]);
            processed += sounding ? 1 : 0;
            EXPECT_EQ(core.processAudioCalls, processed);
            // Processed blocks carry the core's output on silence, skipped ones are silenced.
            const float expected = sounding ? 0.25f : 0.0f;
            EXPECT_EQ(outputs.At(0, 0), expected);
            EXPECT_EQ(outputs.At(1, c.blockSize - 1), expected);
            // The counter also grows on skipped blocks, so it measures the time without input and
            // not the processed part of it.
            EXPECT_EQ(core.GetSilenceCounter(), static_cast<std::int64_t>(block + 1) * c.blockSize);
        }
        // The core is told of the samples it did not process: for tail 1000, two of four blocks
        // are skipped, which makes 1024.
        EXPECT_EQ(core.skippedSamples, static_cast<int>(c.results.size() - processed) * c.blockSize);
    }
}

TEST(BaseCoreDSPFilter, EmptyInputRunsTheCoreOnOneSilentStreamPerDeclaredInput) {
    CFakeCore core(3, 2);
    // Any tail above 0 is enough for the first block to run, as the counter starts at 0.
    core.SetTailSize(100);
    CInterleavedBlock outputs(2, 16);
    CParamsVariations variations(2);
    EXPECT_TRUE(core.ProcessEmptyInput(EmptyInputBlock(outputs, &variations)));
    EXPECT_EQ(core.lastInputsCount, 3);
    // The block's inputs are null, yet the core sees three silent streams of 16 samples, so its
    // audio code needs no special case for missing input. The variations reach it as the same
    // object.
    EXPECT_TRUE(core.lastInputsSilent);
    EXPECT_EQ(core.lastSamplesCount, 16);
    EXPECT_EQ(core.lastVariations, &variations);
}

TEST(BaseCoreDSPFilter, SkippedBlockAppliesTheStartValuesOfItsVariations) {
    CFakeCore core;
    CInterleavedBlock outputs(2, 32);
    CParamsVariations variations(2);
    const float start[] = {3.5f, 1.0f};
    variations.SetValues(0, CParamsValues(2, start));
    variations.SetCount(1);
    // The tail is 0, so no audio is processed, but the values must still arrive; otherwise the
    // core would sound with old parameters when input returns.
    EXPECT_FALSE(core.ProcessEmptyInput(EmptyInputBlock(outputs, &variations)));
    EXPECT_EQ(core.gain, 3.5f);
    EXPECT_EQ(core.mode, 1.0f);

    // A block whose variations are empty changes no value.
    variations.SetCount(0);
    // Written directly into the core, so any values applied by the next block would replace it.
    core.gain = 9.0f;
    EXPECT_FALSE(core.ProcessEmptyInput(EmptyInputBlock(outputs, &variations)));
    EXPECT_EQ(core.gain, 9.0f);
}

TEST(BaseCoreDSPFilter, ProcessRestartsTheTailCount) {
    CFakeCore core;
    core.SetTailSize(1000);
    CInterleavedBlock inputs(2, 512, 0.5f);
    CInterleavedBlock outputs(2, 512);
    EXPECT_TRUE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
    EXPECT_TRUE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
    // Two blocks have moved the counter to 1024, past the tail of 1000, so the next one would be
    // skipped. Real input sets it back to 0, and a full tail of two blocks is available again.
    core.Process(InputBlock(inputs, outputs));
    EXPECT_EQ(core.GetSilenceCounter(), 0);
    EXPECT_TRUE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
    EXPECT_TRUE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
    EXPECT_FALSE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
}

TEST(BaseCoreDSPFilter, TailIsAskedForEveryBlock) {
    CFakeCore core;
    CInterleavedBlock outputs(2, 512);
    EXPECT_FALSE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
    // The first block was skipped with tail 0 but still counted 512 samples. Raising the tail
    // afterwards lets the next block run, so a skipped block is no lasting state and the tail must
    // not be cached.
    core.SetTailSize(2000); // the counter (512) is below the new tail
    EXPECT_TRUE(core.ProcessEmptyInput(EmptyInputBlock(outputs)));
}

TEST(BaseCoreDSPFilter, EmptyInputWithoutOutputsChangesNothing) {
    CFakeCore core;
    core.SetTailSize(1000);
    CParamsVariations variations(2);
    const CProcessData data{nullptr, nullptr, 512, &variations};
    core.gain = 9.0f;
    // Without outputs the call ends before the tail is looked at: counter 0 lies below 1000, so
    // this block would otherwise have been processed. It is not counted either, and the core
    // records no event.
    EXPECT_FALSE(core.ProcessEmptyInput(data));
    EXPECT_EQ(core.GetSilenceCounter(), 0);
    EXPECT_EQ(core.eventsCount, 0);
    EXPECT_EQ(core.gain, 9.0f);
}

TEST(BaseCoreDSPFilter, ProcessRunsTheCoreOnlyWithBothInputsAndOutputsButAlwaysCallsAfterProcess) {
    CInterleavedBlock inputs(2, 8, 0.5f);
    CInterleavedBlock outputs(2, 8);
    struct Case {
        bool withInputs;
        bool withOutputs;
        bool processed;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inputs " << c.withInputs << ", outputs " << c.withOutputs);
        CFakeCore core;
        core.gain = 2.0f;
        // A nonzero start makes the restart visible. The counter returns to 0 in all four cases,
        // even where no audio is processed.
        core.SetSilenceCounter(300);
        outputs.Fill(7.0f);
        core.Process(
            {c.withInputs ? &inputs.Streams() : nullptr, c.withOutputs ? &outputs.Streams() : nullptr, 8, nullptr});
        EXPECT_EQ(core.GetSilenceCounter(), 0);
        using E = CFakeCore::EEvent;
        const std::vector<E> expected =
            c.processed ? std::vector<E>{E::kProcessAudio, E::kAfterProcess} : std::vector<E>{E::kAfterProcess};
        EXPECT_EQ(core.Events(), expected);
        // A processed sample is 0.5 * gain 2 = 1. Otherwise the outputs keep their 7: Process does
        // not silence them, unlike a skipped block without input.
        EXPECT_EQ(outputs.At(1, 7), c.processed ? 1.0f : 7.0f);
    }
}

TEST(BaseCoreDSPFilter, SilenceCounterSaturatesInsteadOfWrapping) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t before;
        int blockSize;
        std::int64_t after;
    };
    // The counter grows only while it is below the maximum minus the block length, a comparison
    // that cannot overflow itself. From max - 513 a block of 512 leads to max - 1; from max - 512
    // the sum would just fit but is not made. A saturated counter stays above any ordinary tail,
    // whereas a wrapped, negative one would start the tail again.
    const Case cases[] = {
        {kMax - 513, 512, kMax - 1},
        {kMax - 512, 512, kMax - 512}, // not below max - 512: kept
        {kMax - 1, 512, kMax - 1},
        {kMax, 512, kMax},
        {kMax, 0, kMax},
        {1000, -64, 1000}, // a negative length never moves the counter backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.blockSize);
        CFakeCore core;
        core.SetSilenceCounter(c.before);
        // A block cannot have a negative number of frames, so the outputs are cut to 0 while the
        // data below carries the raw length.
        CInterleavedBlock outputs(2, c.blockSize > 0 ? c.blockSize : 0);
        const CProcessData data{nullptr, &outputs.Streams(), c.blockSize, nullptr};
        EXPECT_FALSE(core.ProcessEmptyInput(data));
        EXPECT_EQ(core.GetSilenceCounter(), c.after);
    }
}

TEST(BaseCoreDSPFilter, CloneIsIndependentOfItsSource) {
    auto source = std::make_unique<CFakeCore>();
    bool resetParams = true;
    source->SetSamplingRate(48000.0, resetParams);
    source->SetTailSize(300);
    source->SetLatency(12);
    source->SetSilenceCounter(40);
    // The fake core has no curve descriptions of its own, so one is added to show that the clone
    // takes over output descriptions too.
    Orvik::CoreUtilities::TDynamicCollection<Orvik::DataModel::Objects::CCurveInfo,
                                             Orvik::DataModel::Objects::IConstCurveInfo>
        curves(1);
    curves.GetItems().data[0].StoreName("Spectrum");
    source->SetOutputCurvesInfo(curves);

    // Clone hands over a raw pointer that the caller owns. The cast to a reference throws if the
    // clone is not of the fake core's own type.
    std::unique_ptr<IFilter> clone(source->Clone());
    auto& copy = dynamic_cast<CFakeCore&>(*clone);
    EXPECT_EQ(copy.GetSamplingRate(), 48000.0);
    EXPECT_EQ(copy.GetTailSize(), 300);
    EXPECT_EQ(copy.GetLatency(), 12);
    EXPECT_EQ(copy.GetSilenceCounter(), 40);
    ASSERT_EQ(copy.GetInputParamsInfo().GetCount(), 2);
    ASSERT_EQ(copy.GetOutputCurvesInfo().GetCount(), 1);
    EXPECT_STREQ(copy.GetOutputCurvesInfo().GetAt(0)->GetName(), "Spectrum");
    // Descriptions are copied, not shared.
    EXPECT_NE(copy.GetInputParamsInfo().GetAt(0), source->GetInputParamsInfo().GetAt(0));
    // Renames the source's description after cloning; the clone must still say "Gain".
    dynamic_cast<Orvik::DataModel::Objects::CParamInfo*>(source->GetInputParamsInfo().GetAt(0))->SetName("Changed");

    // Destroying the source before using the clone turns any leftover sharing into an access to
    // freed memory, which a memory checker reports.
    source.reset();
    EXPECT_STREQ(copy.GetInputParamsInfo().GetAt(0)->GetName(), "Gain");
    CInterleavedBlock inputs(2, 4, 0.5f);
    CInterleavedBlock outputs(2, 4);
    copy.Process(InputBlock(inputs, outputs));
    // The clone also took over the gain of 1 set by the rate change, so 0.5 comes out as 0.5.
    EXPECT_EQ(outputs.At(0, 3), 0.5f);
}

TEST(BaseCoreDSPFilter, SetDescriptionsTakesTheSourcesCountAndCopies) {
    using Orvik::DataModel::Objects::CParamInfo;
    using Orvik::DataModel::Objects::IConstParamInfo;
    Orvik::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> params(3);
    params.GetItems().data[2].StoreName("Level");
    params.GetItems().data[2].SetDefault(-6.0f);

    CFakeCore core;
    // Passes the same three descriptions to a core without output descriptions and, further down,
    // over its two existing input descriptions. Both must end with three, so the count follows the
    // source and not what was there before.
    core.SetOutputParamsInfo(params);
    ASSERT_EQ(core.GetOutputParamsInfo().GetCount(), 3);
    EXPECT_STREQ(core.GetOutputParamsInfo().GetAt(2)->GetName(), "Level");

    core.SetInputParamsInfo(params);
    ASSERT_EQ(core.GetInputParamsInfo().GetCount(), 3);
    EXPECT_EQ(core.GetInputParamsInfo().GetAt(2)->GetDefault(), -6.0f);
    // Changes the source after it was handed over. The core still reports "Level", so the caller
    // may reuse or destroy its collection afterwards.
    params.GetItems().data[2].StoreName("Other");
    EXPECT_STREQ(core.GetInputParamsInfo().GetAt(2)->GetName(), "Level");
}
