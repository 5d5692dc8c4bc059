// Tests of the filter chain: sub-filters in series in place, listeners, tails and switches.
#include "Orvik/Audio/DSP/FilterChain.h"

#include "CompositeTestFilters.h"
#include "CompositeTestStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>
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

namespace {

// Runs fake filters in series and checks both the output streams and what each fake recorded. A
// test sets up its fakes, adds them by address in processing order, and maps parameters or a
// switch right after the filter they belong to, before the next one is added. Blocks with input go
// through Process, blocks without input through ProcessEmptyInput, whose result tells whether the
// chain still sounds. The chain works on the fakes themselves, whose counters and last inputs are
// read back after the call, so they are declared before the chain and outlive it.
CFakeSetup Effect(int channels, float gain, float offset = 0.0f) {
    CFakeSetup setup;
    setup.inputs = channels;
    setup.outputs = channels;
    setup.gain = gain;
    setup.offset = offset;
    return setup;
}

// Zero outputs make a stage that reads the signal and changes nothing; the stage after it receives
// what the listener received.
CFakeSetup Listener(int channels) {
    CFakeSetup setup;
    setup.inputs = channels;
    setup.outputs = 0;
    return setup;
}

} // namespace

TEST(FilterChain, LatencyAndTailAreSumsOverTheSubFilters) {
    CFakeSetup first;
    first.latency = 64;
    first.tail = 100;
    CFakeSetup second;
    second.latency = 32;
    CFakeFilter a(first);
    CFakeFilter b(second);
    CFilterChain chain;
    chain.AddFilter(&a);
    chain.AddFilter(&b);
    // 64 + 32 = 96 for the latency. The second setup leaves its tail at the default, which adds
    // nothing to the 100 of the first.
    EXPECT_EQ(chain.GetLatency(), 96);
    EXPECT_EQ(chain.GetTailSize(), 100);

    CFakeSetup endless;
    endless.tail = INT_MAX; // a sum that would overflow stops at the largest int
    CFakeFilter c(endless);
    chain.AddFilter(&c);
    EXPECT_EQ(chain.GetTailSize(), INT_MAX);
}

TEST(FilterChain, ListenersHearTheSignalAtTheirPlaceInTheChain) {
    CFakeFilter before(Listener(2));
    CFakeFilter effect(Effect(2, 2.0f));
    CFakeFilter after(Listener(2));
    std::vector<std::string> journal;
    // The three fakes write into one journal, so the order of its entries is the order in which
    // the chain ran them. The deduced pairs hold plain pointers, so labels of different lengths
    // still give one element type for the list.
    for (auto [filter, label] :
         {std::pair{&before, "before"}, std::pair{&effect, "effect"}, std::pair{&after, "after"}}) {
        filter->journal = &journal;
        filter->label = label;
    }
    CFilterChain chain;
    chain.AddFilter(&before);
    chain.AddFilter(&effect);
    chain.AddFilter(&after);
    // The last stage has no outputs, so the count of 2 has to come from the effect in the middle.
    // The channel checks below rely on it.
    ASSERT_EQ(chain.GetProcessInfo().GetOutputsInfo().GetCount(), 2);

    CTestBlock in({{1, 2, 3}, {4, 5, 6}});
    CTestBlock out(2, 3, 0.0f);
    chain.Process(Block(&in, &out, 3));
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "effect", "after"}));
    EXPECT_EQ(before.lastInputs, (std::vector<std::vector<float>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(effect.lastInputs, (std::vector<std::vector<float>>{{1, 2, 3}, {4, 5, 6}}));
    // Only the listener behind the effect hears the doubled signal: 3 becomes 6 and 4 becomes 8.
    // The one in front got the raw input.
    EXPECT_EQ(after.lastInputs, (std::vector<std::vector<float>>{{2, 4, 6}, {8, 10, 12}}));
    EXPECT_EQ(out.Channel(0), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(out.Channel(1), (std::vector<float>{8, 10, 12}));
}

TEST(FilterChain, ChannelsThatTheFirstEffectDoesNotWritePassThrough) {
    CFakeFilter mono(Effect(1, 3.0f));
    CFakeFilter stereo(Effect(2, 1.0f));
    CFilterChain chain;
    chain.AddFilter(&mono);
    chain.AddFilter(&stereo);
    CTestBlock in({{1, 2}, {5, 6}});
    // The -1 marks samples nobody wrote. The first effect covers channel 0 only, so 5 and 6 reach
    // channel 1 only if the chain copies the input there; otherwise the second effect would see
    // -1.
    CTestBlock out(2, 2, -1.0f);
    chain.Process(Block(&in, &out, 2));
    EXPECT_EQ(out.Channel(0), (std::vector<float>{3, 6}));
    EXPECT_EQ(out.Channel(1), (std::vector<float>{5, 6}));
    EXPECT_EQ(stereo.lastInputs, (std::vector<std::vector<float>>{{3, 6}, {5, 6}}));
}

TEST(FilterChain, WithoutEffectsTheOutputsAreNotWritten) {
    CFakeFilter listener(Listener(1));
    CFilterChain chain;
    chain.AddFilter(&listener);
    CTestBlock in({{1, 2}});
    CTestBlock out(1, 2, -1.0f);
    chain.Process(Block(&in, &out, 2));
    EXPECT_EQ(listener.lastInputs, (std::vector<std::vector<float>>{{1, 2}}));
    // A listener alone gives the chain no reason to copy input to output, so the marker values
    // survive and the caller's buffer stays as it was.
    EXPECT_EQ(out.Channel(0), (std::vector<float>{-1, -1}));
}

TEST(FilterChain, TheTailOfARingingStageFlowsThroughTheRestOfTheChain) {
    // On silence this stage yields 0 * 1 + 0.5 = 0.5 while its tail lasts, and the second stage
    // doubles that to the 1.0 expected below.
    CFakeSetup ringing = Effect(1, 1.0f, 0.5f);
    ringing.tail = 1000;
    CFakeFilter first(ringing);
    CFakeFilter second(Effect(1, 2.0f));
    CFilterChain chain;
    chain.AddFilter(&first);
    chain.AddFilter(&second);
    CTestBlock out(1, 512, 0.0f);

    EXPECT_TRUE(chain.ProcessEmptyInput(Block(nullptr, &out, 512)));
    EXPECT_EQ(first.emptyInputCalls, 1);
    EXPECT_EQ(second.emptyInputCalls, 0);
    EXPECT_EQ(second.processCalls, 1); // its normal path, on the first stage's output
    EXPECT_EQ(out.Channel(0), std::vector<float>(512, 1.0f));

    // Of the 1000 tail samples the first block used 512, so 488 are left. They end inside this
    // block, which therefore still counts as sounding, and the next block finds none.
    EXPECT_TRUE(chain.ProcessEmptyInput(Block(nullptr, &out, 512)));
    // The first stage's tail is over: every stage takes its empty-input path and nothing sounds.
    EXPECT_FALSE(chain.ProcessEmptyInput(Block(nullptr, &out, 512)));
    EXPECT_EQ(first.emptyInputCalls, 3);
    EXPECT_EQ(second.emptyInputCalls, 1);
    EXPECT_EQ(second.processCalls, 2);
    // The buffer held 1.0 after the first block, so zeros here show that the chain clears the
    // outputs even when it reports that nothing sounds.
    EXPECT_EQ(out.Channel(0), std::vector<float>(512, 0.0f));
}

// A ringing listener writes no output: the stages after it hear silence, not what the output
// streams held before the block.
TEST(FilterChain, StagesAfterARingingListenerHearSilence) {
    CFakeSetup analyser = Listener(1);
    analyser.tail = 1000;
    CFakeFilter listener(analyser);
    CFakeFilter effect(Effect(1, 2.0f));
    CFilterChain chain;
    chain.AddFilter(&listener);
    chain.AddFilter(&effect);
    CTestBlock out(1, 4, 7.0f);
    EXPECT_TRUE(chain.ProcessEmptyInput(Block(nullptr, &out, 4)));
    EXPECT_EQ(effect.processCalls, 1);
    EXPECT_EQ(effect.lastInputs, (std::vector<std::vector<float>>{{0, 0, 0, 0}}));
    EXPECT_EQ(out.Channel(0), std::vector<float>(4, 0.0f));
}

TEST(FilterChain, ASwitchedOffStagePassesItsInputAfterTheFade) {
    CFakeFilter first(Effect(1, 2.0f));
    CFakeFilter second(Effect(1, 3.0f));
    CFilterChain chain;
    chain.AddFilter(&first);
    // The switch acts on the filter added last, here the first effect. Its index 0 is the position
    // of its value in the array passed to UpdateParams.
    ASSERT_EQ(chain.AddSwitchParam("Analysis"), 0);
    chain.AddFilter(&second);
    bool reset = false;
    // The rate fixes the fade's length in samples: 10 ms at 44100 Hz are 441, exactly one block of
    // this test.
    chain.SetSamplingRate(44100.0, reset);
    const float values[] = {0.0f};
    chain.UpdateParams(CParamsValues(1, values));

    CTestBlock in(1, 441, 1.0f);
    CTestBlock out(1, 441, 0.0f);
    chain.Process(Block(&in, &out, 441)); // the 10 ms fade
    // The fade starts from the full effect: 1 * 2 * 3 = 6. Once it is over the first stage is
    // bypassed and 1 * 3 = 3 remains.
    EXPECT_FLOAT_EQ(out.At(0, 0), 6.0f);
    chain.Process(Block(&in, &out, 441));
    EXPECT_EQ(out.Channel(0), std::vector<float>(441, 3.0f));
    EXPECT_GE(first.emptyInputCalls, 1); // bypassed, it keeps running on silence
}

TEST(FilterChain, HandsEachStageItsSliceOfTheVariations) {
    CFakeSetup two = Effect(1, 1.0f);
    two.params = {{"a", 0.0f}, {"b", 0.0f}};
    CFakeSetup one = Effect(1, 1.0f);
    one.params = {{"c", 7.0f}, {"unmapped", 9.0f}};
    CFakeFilter first(two);
    CFakeFilter second(one);
    CFilterChain chain;
    chain.AddFilter(&first);
    chain.AddAllInputParams();
    chain.AddFilter(&second);
    // Maps just the first parameter of the second filter. The chain then has three parameters: 0
    // and 1 go to a and b, 2 goes to c, and the fourth has no chain parameter to move it.
    chain.AddInputParam(0);

    CParamsVariations variations(3);
    const float start[] = {1, 2, 3};
    // Variation 0 holds the start values and variation 1 the change per sample. Only b moves, so
    // the first stage needs both variations while the slice of the second one is constant.
    const float increments[] = {0.0f, 0.5f, 0.0f};
    variations.SetValues(0, CParamsValues(3, start));
    variations.SetValues(1, CParamsValues(3, increments));
    variations.SetCount(2);
    CTestBlock in(1, 4, 1.0f);
    CTestBlock out(1, 4, 0.0f);
    chain.Process(Block(&in, &out, 4, &variations));
    EXPECT_EQ(first.lastVariations, (std::vector<std::vector<float>>{{1, 2}, {0, 0.5f}}));
    // A stage whose parameters do not move keeps one variation; an unmapped one holds its default.
    EXPECT_EQ(second.lastVariations, (std::vector<std::vector<float>>{{3, 9}}));

    // A block with input and no variation hands none on; a block without input hands on an empty set.
    variations.SetCount(0);
    chain.Process(Block(&in, &out, 4, &variations));
    EXPECT_FALSE(first.lastHadVariations);
    CFakeSetup ringing = two;
    // With a tail the stage still runs on a block without input, so there is a call whose
    // variations can be inspected.
    ringing.tail = 100;
    CFakeFilter third(ringing);
    CFilterChain tailChain;
    tailChain.AddFilter(&third);
    tailChain.ProcessEmptyInput(Block(nullptr, &out, 4, &variations));
    EXPECT_TRUE(third.lastHadVariations);
    EXPECT_TRUE(third.lastVariations.empty());
}

TEST(FilterChain, CloneIsAnIndependentChain) {
    CFakeFilter effect(Effect(1, 2.0f));
    auto chain = std::make_unique<CFilterChain>();
    chain->AddFilter(&effect);
    std::unique_ptr<IFilter> copy(chain->Clone());
    // The original chain is destroyed before the clone runs, so the clone must not refer back to
    // it.
    chain.reset();
    effect.SetGain(10.0f); // the clone holds its own sub-filter
    CTestBlock in(1, 2, 1.0f);
    CTestBlock out(1, 2, 0.0f);
    copy->Process(Block(&in, &out, 2));
    EXPECT_EQ(out.Channel(0), (std::vector<float>{2, 2}));
}

TEST(FilterChain, ProcessingAllocatesNothingOnceTheBlockLengthIsKnown) {
    CFakeSetup switched = Effect(2, 2.0f);
    switched.params = {{"a", 0.0f}};
    // Far longer than the two 256-sample blocks without input, so the first stage is still ringing
    // in both and the measured call takes the same path as the warm-up.
    switched.tail = 10000;
    CFakeFilter first(switched);
    CFakeFilter second(Effect(2, 0.5f));
    // Recording fills vectors in the fakes, and those allocations would be counted as if the chain
    // had made them.
    first.record = false;
    second.record = false;
    CFilterChain chain;
    chain.AddFilter(&first);
    chain.AddAllInputParams();
    chain.AddSwitchParam("Analysis");
    chain.AddFilter(&second);
    bool reset = false;
    chain.SetSamplingRate(44100.0, reset);
    CParamsVariations variations(2);
    variations.SetCount(2);
    CTestBlock in(2, 256, 1.0f);
    CTestBlock out(2, 256, 0.0f);
    // The first value is the mapped parameter a, the second the switch, in the order in which they
    // were added to the chain.
    const float off[] = {0.0f, 0.0f};
    const CParamsValues switchedOff(2, off);
    chain.UpdateParams(switchedOff);
    chain.Process(Block(&in, &out, 256, &variations)); // sizes the fade's work streams
    chain.ProcessEmptyInput(Block(nullptr, &out, 256, &variations));

    // Created after the warm-up calls and after the streams and values, so that only the calls
    // below are counted. The count runs on, so each check also covers the calls before it.
    const OrvikTest::CAllocationCounter allocations;
    chain.Process(Block(&in, &out, 256, &variations));
    EXPECT_EQ(allocations.Count(), 0);
    chain.ProcessEmptyInput(Block(nullptr, &out, 256, &variations));
    EXPECT_EQ(allocations.Count(), 0);
    chain.UpdateParams(switchedOff);
    EXPECT_EQ(allocations.Count(), 0);
}
