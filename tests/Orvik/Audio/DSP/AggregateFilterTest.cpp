// Tests of the aggregate filter's flattened lists, switches, copies and outputs, through the chain
// (the aggregate that the framework makes concrete).
#include "Orvik/Audio/DSP/AggregateFilter.h"

#include "CompositeTestFilters.h"
#include "CompositeTestStreams.h"
#include "Orvik/Audio/DSP/FilterChain.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orvik::Audio::DSP;
using CompositeTests::Block;
using CompositeTests::CFakeFilter;
using CompositeTests::CFakeSetup;
using CompositeTests::CTestBlock;
using CompositeTests::ParamNames;
using CompositeTests::Values;
using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CParamInfo;

namespace {

// The three defaults differ (1, 2, 3), so a value that lands on the wrong parameter, or a default
// that fails to come back, shows at once in the sub-filter's own list.
CFakeSetup ThreeParams() {
    CFakeSetup setup;
    setup.params = {{"a", 1.0f}, {"b", 2.0f}, {"c", 3.0f}};
    return setup;
}

// Runs `blocks` blocks of `samples` samples of a constant input through `filter`; returns the
// output of the last block (channel 0).
std::vector<float> RunBlocks(IFilter& filter, int blocks, int samples, float input) {
    // The input is constant and the output starts at zero. Any fade is kept inside the filter, so
    // a second call on the same filter goes on where the last one stopped.
    CTestBlock in(1, samples, input);
    CTestBlock out(1, samples, 0.0f);
    for (int i = 0; i < blocks; ++i)
        filter.Process(Block(&in, &out, samples));
    return out.Channel(0);
}

} // namespace

TEST(AggregateFilter, FeedsParametersNotAddedWithTheirDefaults) {
    CFakeFilter sub(ThreeParams());
    CFilterChain chain;
    chain.AddFilter(&sub);
    // The index counts in the list of the sub-filter added last, not in the chain's. Sub-filter
    // parameters 0 and 2 thus become chain parameters 0 and 1, and "b" stays hidden.
    chain.AddInputParam(0);
    chain.AddInputParam(2);
    ASSERT_EQ(chain.GetInputParamsInfo().GetCount(), 2);
    EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(0)->GetName(), "a");
    EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(1)->GetName(), "c");

    // The chain spreads its short vector over the sub-filter's full one: 10 goes to position 0, 30
    // to position 2, and the gap at position 1 takes the default 2.
    chain.UpdateParams(Values({10.0f, 30.0f}));
    EXPECT_EQ(sub.GetParams(), (std::vector<float>{10.0f, 2.0f, 30.0f}));
    // A vector shorter than the aggregate's parameters is never read beyond its end: the
    // parameters it does not reach keep their defaults.
    chain.UpdateParams(Values({10.0f}));
    // The third value is the default 3 and not the 30 of the update before, because each update
    // builds the sub-filter's values afresh.
    EXPECT_EQ(sub.GetParams(), (std::vector<float>{10.0f, 2.0f, 3.0f}));
}

TEST(AggregateFilter, AddsAllParametersOfSeveralSubFiltersInOrder) {
    CFakeFilter first(ThreeParams());
    CFakeSetup second;
    second.params = {{"d", 4.0f}};
    CFakeFilter other(second);
    CFilterChain chain;
    chain.AddFilter(&first);
    // Has to come before the next AddFilter, since the add calls work on the newest sub-filter
    // only.
    chain.AddAllInputParams();
    chain.AddFilter(&other);
    chain.AddAllInputParams();
    ASSERT_EQ(chain.GetInputParamsInfo().GetCount(), 4);
    EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(3)->GetName(), "d");
    // The values are split in the order of adding: the first three go to the first sub-filter and
    // the fourth, 8, becomes parameter 0 of the other one.
    chain.UpdateParams(Values({5, 6, 7, 8}));
    EXPECT_EQ(first.GetParams(), (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(other.GetParams(), (std::vector<float>{8}));
}

TEST(AggregateFilter, ShowsACopyOfAnOverridingDescription) {
    CFakeFilter sub(ThreeParams());
    CParamInfo renamed(2, 0.0f, 10.0f, 5.0f, "Renamed", "dB");
    CFilterChain chain;
    chain.AddFilter(&sub);
    chain.AddInputParam(1, &renamed);
    // The name changes after the description was handed over. The chain still shows the old one,
    // so it holds a copy and the caller's object may change or go away.
    renamed.SetName("changed later");
    EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(0)->GetName(), "Renamed");
    EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(0)->GetUnit(), "dB");
    // The override lives in the chain's list alone; the sub-filter keeps its own description of
    // the same parameter.
    EXPECT_STREQ(sub.GetInputParamsInfo().GetAt(1)->GetName(), "b");
}

TEST(AggregateFilter, IgnoresAddCallsWithoutASubFilterOrOutsideItsLists) {
    CFilterChain chain;
    chain.AddAllInputParams(); // no sub-filter yet
    EXPECT_EQ(chain.AddSwitchParam("Analysis"), -1);
    CFakeSetup setup = ThreeParams();
    setup.outputParams = 1;
    setup.curves = 1;
    CFakeFilter sub(setup);
    chain.AddFilter(&sub);
    // The sub-filter has parameters 0 to 2, one output and one curve, so 3 and 1 are each one past
    // the end. An index outside the list adds nothing and reports nothing.
    chain.AddInputParam(3);
    chain.AddInputParam(-1);
    chain.AddOutputParam(1);
    chain.AddOutputCurve(1);
    chain.AddOutputCurve(-1);
    EXPECT_EQ(chain.GetInputParamsInfo().GetCount(), 0);
    EXPECT_EQ(chain.GetOutputParamsInfo().GetCount(), 0);
    EXPECT_EQ(chain.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(chain.GetOutputCurves().GetCount(), 0);
    // The dirty flags run parallel to the curves by index, so a refused curve must not leave a
    // flag behind.
    EXPECT_EQ(chain.GetOutputCurvesDirtyFlags().GetCount(), 0);

    chain.AddFilter(nullptr); // an item without a filter takes no parameter either
    // The empty item is now the newest one. The call must not fall back to the sub-filter before
    // it, which would add three parameters.
    chain.AddAllInputParams();
    EXPECT_EQ(chain.AddSwitchParam("Analysis"), -1);
    EXPECT_EQ(chain.GetInputParamsInfo().GetCount(), 0);
}

TEST(AggregateFilter, SwitchParamIsABooleanOffOnDefaultingToOn) {
    CFakeFilter sub(ThreeParams());
    CFilterChain chain;
    chain.AddFilter(&sub);
    chain.AddInputParam(0);
    // The result is the switch's index in the chain's list: 1 here, because "a" took 0. A refused
    // switch gives -1 instead.
    EXPECT_EQ(chain.AddSwitchParam("Analysis"), 1);
    EXPECT_EQ(chain.AddSwitchParam("Again"), -1); // once per sub-filter
    ASSERT_EQ(chain.GetInputParamsInfo().GetCount(), 2);
    // The item remembers where its switch sits in the chain's list, which is how the value finds
    // its way to the right sub-filter.
    EXPECT_EQ(chain.GetItem(0).switchParamIndex, 1);

    const auto& info = *chain.GetInputParamsInfo().GetAt(1);
    EXPECT_STREQ(info.GetName(), "Analysis");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetDefault(), 1.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    for (auto [value, text] : {std::pair{0.0f, "Off"}, std::pair{1.0f, "On"}}) {
        char* shown = nullptr;
        info.GetValueToText().ValueToText(value, &shown);
        EXPECT_STREQ(shown, text);
        // ValueToText hands out a new array that belongs to the caller, so every call needs its
        // own delete[].
        delete[] shown;
    }
    // The switch value is not among the sub-filter's own values.
    chain.UpdateParams(Values({9.0f, 1.0f}));
    // Had the switch been passed on, its 1.0 would stand in place of the default 2.0 of "b".
    EXPECT_EQ(sub.GetParams(), (std::vector<float>{9.0f, 2.0f, 3.0f}));
}

TEST(AggregateFilter, SwitchFadesItsSubFilterOutBelowOneHalfAndBackInFromOneHalf) {
    CFakeSetup setup;
    // With a gain of 2 and an input of 1 the filtered signal is 2 and the dry one is 1, so each
    // output sample directly gives the filter's share in the mix.
    setup.gain = 2.0f;
    CFakeFilter sub(setup);
    CFilterChain chain;
    chain.AddFilter(&sub);
    chain.AddSwitchParam("Analysis");
    bool reset = true;
    // The fade length follows from the rate, so the rate is set before the first switch change.
    chain.SetSamplingRate(44100.0, reset);
    constexpr int kFadeSamples = 441; // 10 ms at 44100 Hz

    // Just below the threshold of one half, so the switch counts as off; 0.5 further down already
    // counts as on.
    chain.UpdateParams(Values({0.49f}));
    std::vector<float> out = RunBlocks(chain, 1, kFadeSamples, 1.0f);
    EXPECT_FLOAT_EQ(out.front(), 2.0f); // the fade starts on the filter's output
    // Sample n of the fade is 2 - n/441. The block ends at n = 440, which gives 1 + 1/441, about
    // 1.0023, so pure dry input is reached only with the first sample of the next block.
    EXPECT_NEAR(out.back(), 1.0f + 1.0f / kFadeSamples, 1e-4f);
    out = RunBlocks(chain, 1, 16, 1.0f);
    EXPECT_EQ(out, std::vector<float>(16, 1.0f)); // the dry input after the fade

    chain.UpdateParams(Values({0.5f}));
    out = RunBlocks(chain, 1, kFadeSamples, 1.0f);
    EXPECT_FLOAT_EQ(out.front(), 1.0f);
    // The same ramp upwards: 1 + 440/441 = 2 - 1/441, about 1.9977, one step short of the full
    // filter output.
    EXPECT_NEAR(out.back(), 2.0f - 1.0f / kFadeSamples, 1e-4f);
    out = RunBlocks(chain, 1, 16, 1.0f);
    EXPECT_EQ(out, std::vector<float>(16, 2.0f));
}

TEST(AggregateFilter, ChannelsCoverTheWidestSubFilterWithDefaultNames) {
    CFakeSetup listener;
    listener.inputs = 2;
    // A sub-filter that only listens has no outputs, and it must not narrow the chain's outputs.
    listener.outputs = 0;
    CFakeSetup effect;
    effect.inputs = 3;
    effect.outputs = 2;
    CFakeFilter first(listener);
    CFakeFilter second(effect);
    CFilterChain chain;
    chain.AddFilter(&first);
    chain.AddFilter(&second);
    const IProcessInfo& info = chain.GetProcessInfo();
    // The channel counts are the largest of the sub-filters' counts and not their sums: 3 from 2
    // and 3 inputs, 2 from 0 and 2 outputs.
    ASSERT_EQ(info.GetInputsInfo().GetCount(), 3);
    ASSERT_EQ(info.GetOutputsInfo().GetCount(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(info.GetInputsInfo().GetAt(i)->GetName(), "In");
    for (int i = 0; i < 2; ++i)
        EXPECT_STREQ(info.GetOutputsInfo().GetAt(i)->GetName(), "Out");
}

TEST(AggregateFilter, UpdateOutputsMovesDirtyCurveFlagsAndReadsOutputValues) {
    CFakeSetup setup;
    setup.curves = 2;
    setup.outputParams = 2;
    CFakeFilter sub(setup);
    sub.GetCurveFlag(1).SetDirty(); // already dirty when the curve is added
    CFilterChain chain;
    chain.AddFilter(&sub);
    chain.AddAllOutputCurves();
    chain.AddOutputParam(1);
    // Adding a curve moves its flag: the chain's copy becomes dirty and the sub-filter's is
    // cleared. A change made before the curve was added is therefore neither lost nor reported
    // twice.
    EXPECT_FALSE(chain.GetOutputCurvesDirtyFlags().GetAt(0)->IsDirty());
    EXPECT_TRUE(chain.GetOutputCurvesDirtyFlags().GetAt(1)->IsDirty());
    EXPECT_FALSE(sub.GetCurveFlag(1).IsDirty());

    // Clearing the chain's flag plays the reader that has taken the curve. UpdateOutputs must not
    // raise it again, as the sub-filter's flag 1 is already clear.
    chain.GetOutputCurvesDirtyFlags().GetAt(1)->ClearDirty();
    sub.GetCurveFlag(0).SetDirty();
    chain.UpdateOutputs();
    EXPECT_TRUE(chain.GetOutputCurvesDirtyFlags().GetAt(0)->IsDirty());
    EXPECT_FALSE(sub.GetCurveFlag(0).IsDirty());
    EXPECT_FALSE(chain.GetOutputCurvesDirtyFlags().GetAt(1)->IsDirty());
    // The addresses are compared because the chain's list refers to the sub-filter's curve itself,
    // so new curve data shows without copying.
    EXPECT_EQ(&chain.GetOutputCurves().GetValue(0), &sub.GetCurve(0));
    // The sub-filter's output 1 after its first update.
    EXPECT_EQ(chain.GetOutputParamsValues().GetCount(), 1);
    EXPECT_EQ(chain.GetOutputParamsValues().GetValue(0), 11.0f);
    EXPECT_STREQ(chain.GetOutputParamsInfo().GetAt(0)->GetName(), "Level 1");
}

// Six sub-filters outgrow the items reserved at construction: no item is copied or moved (which
// would clone its sub-filter behind the lists' backs), and a copy keeps working once its source
// and the source's sub-filters are gone.
TEST(AggregateFilter, CopyPointsIntoItsOwnClonesAndOutlivesItsSource) {
    constexpr int kFilters = 6;
    std::vector<std::unique_ptr<CFakeFilter>> subs;
    auto source = std::make_unique<CFilterChain>();
    const CParamInfo overriding(2, 0.0f, 1.0f, 0.5f, "Mix");
    for (int i = 0; i < kFilters; ++i) {
        CFakeSetup setup;
        setup.params = {{"p", static_cast<float>(i)}};
        setup.curves = 1;
        setup.outputParams = 1;
        subs.push_back(std::make_unique<CFakeFilter>(setup));
        // Each curve gets its own value, 100 to 105, by which its clone can be told after the
        // originals are gone.
        subs.back()->GetCurve(0).SetValue(100.0f + static_cast<float>(i));
        source->AddFilter(subs.back().get());
        source->AddInputParam(0, i == 1 ? &overriding : nullptr);
        source->AddAllOutputParams();
        source->AddAllOutputCurves();
        // The switch follows five parameters and takes index 5, which pushes the sixth
        // sub-filter's parameter to index 6.
        if (i == 4)
            source->AddSwitchParam("Analysis");
    }
    // The source's lists point at the sub-filters it was given, including those added last.
    for (int i = 0; i < kFilters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(source->GetItem(i).GetFilter(), subs[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(&source->GetOutputCurves().GetValue(i), &subs[static_cast<std::size_t>(i)]->GetCurve(0));
    }

    std::unique_ptr<IFilter> copy(source->Clone());
    const auto& aggregate = dynamic_cast<const CAggregateFilter&>(*copy);
    // The name is copied and the address kept as a plain number to compare, since the description
    // itself goes away with the source.
    const std::string sourceOverride = source->GetInputParamsInfo().GetAt(1)->GetName();
    const void* sourceOverrideAddress = source->GetInputParamsInfo().GetAt(1);
    EXPECT_EQ(sourceOverride, "Mix");
    // The chain goes first, because its lists point at the sub-filters that the vector owns.
    source.reset();
    subs.clear();

    ASSERT_EQ(aggregate.GetFiltersCount(), kFilters);
    ASSERT_EQ(copy->GetInputParamsInfo().GetCount(), kFilters + 1);
    EXPECT_STREQ(copy->GetInputParamsInfo().GetAt(1)->GetName(), "Mix");
    // Both descriptions existed at the same time, so different addresses prove two objects and not
    // a reused piece of memory.
    EXPECT_NE(static_cast<const void*>(copy->GetInputParamsInfo().GetAt(1)), sourceOverrideAddress);
    EXPECT_STREQ(copy->GetInputParamsInfo().GetAt(5)->GetName(), "Analysis");
    for (int i = 0; i < kFilters; ++i) {
        SCOPED_TRACE(i);
        IFilter* clone = aggregate.GetItem(i).GetFilter();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(&copy->GetOutputCurves().GetValue(i), &clone->GetOutputCurves().GetValue(0));
        EXPECT_EQ(copy->GetOutputCurves().GetValue(i).GetValue(0.0f), 100.0f + static_cast<float>(i));
        EXPECT_EQ(copy->GetOutputParamsInfo().GetAt(i), clone->GetOutputParamsInfo().GetAt(0));
        // Sub-filter 1 is left out because the copy shows its own override there and not the
        // clone's description. Past the switch the index moves by one, so i = 5 is found at 6.
        if (i != 1) {
            EXPECT_EQ(copy->GetInputParamsInfo().GetAt(i + (i > 4 ? 1 : 0)), clone->GetInputParamsInfo().GetAt(0));
        }
    }
    // The copy still runs its own clones.
    copy->UpdateParams(Values({1, 2, 3, 4, 5, 1, 6}));
    copy->UpdateOutputs();
    EXPECT_EQ(copy->GetOutputParamsValues().GetValue(5), 10.0f);
    const auto& fifth = dynamic_cast<const CFakeFilter&>(*aggregate.GetItem(5).GetFilter());
    EXPECT_EQ(fifth.GetParams(), (std::vector<float>{6}));
}

TEST(AggregateFilter, ItemsWithoutAFilterAreSkipped) {
    CFakeSetup setup;
    setup.curves = 1;
    setup.outputParams = 1;
    setup.latency = 5;
    setup.tail = 7;
    setup.params = {{"p", 1.0f}};
    CFakeFilter sub(setup);
    CFilterChain chain;
    // Empty items stand both before and after the real sub-filter, so each loop over the items
    // meets one at either end.
    chain.AddFilter(nullptr);
    chain.AddFilter(&sub);
    chain.AddAllInputParams();
    chain.AddAllOutputParams();
    chain.AddAllOutputCurves();
    chain.AddFilter(nullptr);
    bool reset = true;
    chain.SetSamplingRate(48000.0, reset);
    chain.UpdateParams(Values({4.0f}));
    chain.UpdateOutputs();
    chain.FreeResources();
    EXPECT_EQ(sub.GetParams(), (std::vector<float>{4.0f}));
    // Latency and tail come from the one real sub-filter; the empty items add nothing to either.
    EXPECT_EQ(chain.GetLatency(), 5);
    EXPECT_EQ(chain.GetTailSize(), 7);
    EXPECT_EQ(RunBlocks(chain, 1, 4, 0.5f), std::vector<float>(4, 0.5f));
    // Cloning has to pass over the empty items too, as there is no filter in them to clone.
    std::unique_ptr<IFilter> copy(chain.Clone());
    EXPECT_EQ(copy->GetLatency(), 5);
}

TEST(AggregateFilter, ProductInfoAndEmptyDefaults) {
    CFilterChain chain;
    // The argument is a temporary that is gone after this statement, so the names read below come
    // from the chain's own copy.
    chain.SetProductInfo(Orvik::DataModel::Objects::CProductInfo("Chain", "2.1", "(c)", "two stages"));
    EXPECT_STREQ(chain.GetProductInfo().GetName(), "Chain");
    EXPECT_STREQ(chain.GetProductInfo().GetVersion(), "2.1");
    // A chain without sub-filters answers with null here and with empty lists below, which callers
    // have to expect.
    EXPECT_EQ(chain.GetOutputDataSync(), nullptr);
    EXPECT_EQ(chain.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(chain.GetOutputStrings().GetCount(), 0);
    EXPECT_EQ(chain.GetOutputSurfaces().GetCount(), 0);
    EXPECT_EQ(chain.GetOutputSurfacesDirtyFlags().GetCount(), 0);
}
