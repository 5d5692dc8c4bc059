// Tests of the mid/side adapter over a stereo filter: the "Center" parameter, the conversion
// around the inner filter, renaming and short stream vectors.
#include "Orvik/Audio/DSP/MidSideFromStereoFilter.h"

#include "CompositeTestFilters.h"
#include "CompositeTestStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/DSP/StereoFromMonoFilter.h"
#include "Support/AllocationCounter.h"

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

namespace {

// The adapter with its inner filter in reach of the tests.
template <class F> class TOpenMidSide : public TMidSideFromStereoFilter<F> {
public:
    using TMidSideFromStereoFilter<F>::TMidSideFromStereoFilter;
    // The base class depends on F, so its member is found only through "this". The result is the
    // adapter's own inner filter, not the object the test passed in.
    const F& Inner() const { return this->m_inner; }
};

// The defaults 1 and 2 of "a" and "b" differ from each other and from the center's 0, so the reset
// test can tell which default went where.
CFakeSetup Stereo(int inputs, int outputs) {
    CFakeSetup setup;
    setup.inputs = inputs;
    setup.outputs = outputs;
    setup.params = {{"a", 1.0f}, {"b", 2.0f}};
    return setup;
}

using CMidSide = TOpenMidSide<CFakeFilter>;

} // namespace

TEST(MidSideFromStereoFilter, CenterIsAPercentageShownWithItsSign) {
    CMidSide adapter(CFakeFilter(Stereo(2, 2)), "Mid", "Side", false);
    const auto& center = *adapter.GetInputParamsInfo().GetAt(0);
    EXPECT_STREQ(center.GetName(), "Center");
    EXPECT_STREQ(center.GetUnit(), "%");
    EXPECT_STREQ(center.GetComment(), "Defines the Center of Mid/Side conversion");
    EXPECT_EQ(center.GetType(), 2);
    EXPECT_EQ(center.GetMin(), -100.0f);
    EXPECT_EQ(center.GetMax(), 100.0f);
    EXPECT_EQ(center.GetDefault(), 0.0f);
    // The text is rounded to a whole number and always has a sign: 0.4 shows as "+0".
    for (auto [value, text] : {std::pair{25.0f, "+25"}, std::pair{-100.0f, "-100"}, std::pair{0.4f, "+0"}}) {
        // The converter allocates the text and the caller has to free it with delete[].
        char* shown = nullptr;
        center.GetValueToText().ValueToText(value, &shown);
        EXPECT_STREQ(shown, text);
        delete[] shown;
    }
}

TEST(MidSideFromStereoFilter, CenterGoesFirstOrLastAndTheInnerFilterGetsTheRest) {
    CMidSide first(CFakeFilter(Stereo(2, 2)), "Mid", "Side", false);
    EXPECT_EQ(ParamNames(first.GetInputParamsInfo()), (std::vector<std::string>{"Center", "a", "b"}));
    EXPECT_EQ(first.GetCenterIndex(), 0);
    // The adapter keeps the 50 at its center index for itself and passes on the other values in
    // their order.
    first.UpdateParams(Values({50, 7, 8}));
    EXPECT_EQ(first.Inner().GetParams(), (std::vector<float>{7, 8}));

    CMidSide last(CFakeFilter(Stereo(2, 2)), "Mid", "Side", true);
    EXPECT_EQ(ParamNames(last.GetInputParamsInfo()), (std::vector<std::string>{"a", "b", "Center"}));
    // At the end, the center's index equals the number of inner parameters, here 2.
    EXPECT_EQ(last.GetCenterIndex(), 2);
    last.UpdateParams(Values({7, 8, 50}));
    EXPECT_EQ(last.Inner().GetParams(), (std::vector<float>{7, 8}));
}

// An analyser as the inner filter (two inputs, no outputs) hears the mid and side signals.
TEST(MidSideFromStereoFilter, EncodesWithTheCenter) {
    struct Case {
        float center;
        float mid;
        float side;
    };
    // The parameter is a percentage, so 100 means c = 1: mid is then R = 0 and side is -L = -1. At
    // -100, mid is L = 1 and side is R = 0.
    for (const Case& test : {Case{0.0f, 0.5f, -0.5f}, Case{100.0f, 0.0f, -1.0f}, Case{-100.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(test.center);
        CMidSide adapter(CFakeFilter(Stereo(2, 0)), "Mid", "Side", false);
        adapter.UpdateParams(Values({test.center, 0, 0}));
        CTestBlock in({{1.0f}, {0.0f}}); // L = 1, R = 0
        // The outputs start at -3, so that any write to them would be noticed.
        CTestBlock out(2, 1, -3.0f);
        adapter.Process(Block(&in, &out, 1));
        ASSERT_EQ(adapter.Inner().lastInputs.size(), 2u);
        EXPECT_FLOAT_EQ(adapter.Inner().lastInputs[0][0], test.mid);
        EXPECT_FLOAT_EQ(adapter.Inner().lastInputs[1][0], test.side);
        EXPECT_EQ(out.Channel(0), (std::vector<float>{-3.0f})); // no inner output, nothing decoded
    }
}

TEST(MidSideFromStereoFilter, APassThroughInnerFilterGivesBackTheInput) {
    const std::vector<float> left = {0.5f, -0.25f, 1.0f, 0.0f, 0.75f, -1.0f, 0.125f, 0.3f};
    const std::vector<float> right = {0.1f, 0.9f, -0.5f, 0.2f, 0.0f, 0.6f, -0.7f, 0.4f};
    const int samples = static_cast<int>(left.size());
    struct Case {
        const char* what;
        // Row 0 holds the values at the start of the block, row 1 their steps per sample and row 2
        // the steps of those steps.
        std::vector<std::vector<float>> variations; // values of (Center, a, b) per variation
    };
    const Case cases[] = {
        {"far left", {{-100, 0, 0}}},
        {"off centre", {{-30, 0, 0}}},
        {"centre", {{0, 0, 0}}},
        {"far right", {{100, 0, 0}}},
        {"a ramp across the block", {{-80, 0, 0}, {20, 0, 0}}},
        {"a second-order ramp", {{90, 0, 0}, {-5, 0, 0}, {-1.5f, 0, 0}}},
    };
    // The inner filter changes nothing, so the input comes back only if each sample is decoded
    // with the very center it was encoded with. In the linear ramp the center goes from -80 to 60
    // over the eight samples, in the second-order one from 90 to 13.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CMidSide adapter(CFakeFilter(Stereo(2, 2)), "Mid", "Side", false);
        CParamsVariations variations(3);
        for (std::size_t i = 0; i < test.variations.size(); ++i)
            variations.SetValues(static_cast<int>(i), Values(test.variations[i]));
        variations.SetCount(static_cast<int>(test.variations.size()));
        // The parameters match row 0, so that they agree with the start of the ramp.
        adapter.UpdateParams(Values(test.variations[0]));
        CTestBlock in({left, right});
        CTestBlock out(2, samples, 0.0f);
        adapter.Process(Block(&in, &out, samples, &variations));
        for (int n = 0; n < samples; ++n) {
            SCOPED_TRACE(n);
            EXPECT_NEAR(out.At(0, n), left[static_cast<std::size_t>(n)], 1e-5f);
            EXPECT_NEAR(out.At(1, n), right[static_cast<std::size_t>(n)], 1e-5f);
        }
    }
}

TEST(MidSideFromStereoFilter, HandsTheInnerFilterItsVariationsWithoutTheCenter) {
    CMidSide adapter(CFakeFilter(Stereo(2, 2)), "Mid", "Side", false);
    CParamsVariations variations(3);
    variations.SetValues(0, Values({10, 1, 2}));
    // Only the center moves here; the steps of "a" and "b" are 0.
    variations.SetValues(1, Values({1, 0, 0}));
    variations.SetCount(2);
    CTestBlock in(2, 2, 0.5f);
    CTestBlock out(2, 2, 0.0f);
    adapter.Process(Block(&in, &out, 2, &variations));
    // Without the center the second row is all zeros, so it is dropped and the inner filter sees
    // one row of constant values.
    EXPECT_EQ(adapter.Inner().lastVariations, (std::vector<std::vector<float>>{{1, 2}}));
    // This block has no variations at all, which the adapter must turn into an empty set for the
    // inner filter.
    adapter.Process(Block(&in, &out, 2));
    EXPECT_TRUE(adapter.Inner().lastHadVariations); // an empty set, never null
    EXPECT_TRUE(adapter.Inner().lastVariations.empty());
}

TEST(MidSideFromStereoFilter, RenamesTheChannelMarksOfAStereoInnerFilter) {
    CFakeSetup mono;
    mono.params = {{"Gain", 0.0f}, {"Mode", 0.0f}};
    mono.outputParams = 1;
    mono.curves = 1;
    const TFullStereoFromMonoFilter<CFakeFilter> stereo(CFakeFilter(mono), 0, 0);
    TOpenMidSide<TFullStereoFromMonoFilter<CFakeFilter>> adapter(stereo, "Mid", "Side", false);
    // "Gain" exists once per channel and has its channel mark replaced by the adapter's text;
    // "Mode" is shared by both channels, has no mark and keeps its name.
    EXPECT_EQ(ParamNames(adapter.GetInputParamsInfo()),
              (std::vector<std::string>{"Center", "Gain Mid", "Gain Side", "Mode"}));
    EXPECT_EQ(ParamNames(adapter.GetOutputParamsInfo()), (std::vector<std::string>{"Level 0 Mid", "Level 0 Side"}));
    EXPECT_STREQ(adapter.GetOutputCurvesInfo().GetAt(1)->GetName(), "Curve 0 Side");
    // The inner filter keeps its own names.
    EXPECT_STREQ(adapter.Inner().GetInputParamsInfo().GetAt(0)->GetName(), "Gain (L)");

    // The new names must carry over to a clone as well.
    std::unique_ptr<IFilter> copy(adapter.Clone());
    EXPECT_EQ(ParamNames(copy->GetInputParamsInfo()), ParamNames(adapter.GetInputParamsInfo()));
}

TEST(MidSideFromStereoFilter, SkipsBlocksWithFewerStreamsThanTheInnerFilterNeeds) {
    CMidSide adapter(CFakeFilter(Stereo(2, 2)), "Mid", "Side", false);
    CTestBlock oneIn(1, 4, 1.0f);
    CTestBlock twoOut(2, 4, -1.0f);
    // One input is too few for an inner filter that needs two. The inner filter is not called, but
    // the outputs are set to 0, so that their old content of -1 does not get through.
    adapter.Process(Block(&oneIn, &twoOut, 4));
    EXPECT_EQ(adapter.Inner().processCalls, 0);
    EXPECT_EQ(twoOut.Channel(0), std::vector<float>(4, 0.0f));
    EXPECT_EQ(twoOut.Channel(1), std::vector<float>(4, 0.0f));
    CTestBlock oneOut(1, 4, -1.0f);
    // Here an output is missing. The call reports false, for nothing sounding, and still silences
    // the one output there is.
    EXPECT_FALSE(adapter.ProcessEmptyInput(Block(nullptr, &oneOut, 4)));
    EXPECT_EQ(adapter.Inner().emptyInputCalls, 0);
    EXPECT_EQ(oneOut.Channel(0), std::vector<float>(4, 0.0f));
}

TEST(MidSideFromStereoFilter, EmptyInputDecodesTheInnerFiltersTail) {
    CFakeSetup setup = Stereo(2, 2);
    // A tail is needed for the inner filter to go on sounding, and so for the call to return true,
    // when there is no input.
    setup.tail = 100;
    setup.offset = 0.5f; // mid and side both ring at 0.5
    CMidSide adapter(CFakeFilter(setup), "Mid", "Side", false);
    CTestBlock out(2, 2, 0.0f);
    EXPECT_TRUE(adapter.ProcessEmptyInput(Block(nullptr, &out, 2)));
    // c = 0: L = M - S = 0, R = M + S = 1.
    EXPECT_EQ(out.Channel(0), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(out.Channel(1), (std::vector<float>{1.0f, 1.0f}));
}

TEST(MidSideFromStereoFilter, AResetAppliesTheDefaultsOfAllItsParameters) {
    CMidSide adapter(CFakeFilter(Stereo(2, 2)), "Mid", "Side", true);
    // The center is last here, so 100 belongs to it, while 5 and 6 go to the inner filter.
    adapter.UpdateParams(Values({5, 6, 100}));
    // The flag goes in as true and so asks for a reset, which must replace all three values just
    // set.
    bool reset = true;
    adapter.SetSamplingRate(48000.0, reset);
    EXPECT_EQ(adapter.Inner().GetParams(), (std::vector<float>{1, 2}));
    // The center is back at 0: mid = (L + R) / 2 reaches the analyser-free pass-through unchanged.
    CTestBlock in({{1.0f}, {0.0f}});
    CTestBlock out(2, 1, 0.0f);
    adapter.Process(Block(&in, &out, 1));
    // Mid is (1 + 0) / 2 = 0.5 only at center 0; had the 100 stayed, it would be R = 0.
    EXPECT_FLOAT_EQ(adapter.Inner().lastInputs[0][0], 0.5f);
    // Processing must still work after the resources are freed: the next block gives L = 1 back
    // again.
    adapter.FreeResources();
    adapter.Process(Block(&in, &out, 1));
    EXPECT_FLOAT_EQ(out.At(0, 0), 1.0f);
}

TEST(MidSideFromStereoFilter, ACloneKeepsItsTextsOrderAndCenterAndWorksAlone) {
    CFakeSetup setup = Stereo(2, 2);
    setup.offset = 0.5f; // adds 0.5 to mid and side, which decodes differently for each center
    auto source = std::make_unique<CMidSide>(CFakeFilter(setup), "M", "S", true);
    source->UpdateParams(Values({3, 4, 60}));
    std::unique_ptr<IFilter> copy(source->Clone());
    // The source is destroyed before the copy is used, so a copy that still relied on its texts or
    // its inner filter would not pass reliably.
    source.reset();
    // A cast to a reference throws on a wrong type, so the test fails here instead of going on
    // with a null pointer.
    const auto& adapter = dynamic_cast<const TMidSideFromStereoFilterBase<CFakeFilter>&>(*copy);
    EXPECT_STREQ(adapter.GetMidText(), "M");
    EXPECT_STREQ(adapter.GetSideText(), "S");
    EXPECT_EQ(adapter.GetCenterIndex(), 2);
    EXPECT_STREQ(copy->GetInputParamsInfo().GetAt(2)->GetName(), "Center");
    CTestBlock in({{0.25f}, {-0.5f}});
    CTestBlock out(2, 1, 0.0f);
    // The copy gets no parameters of its own, so the center of 60 % must have come with the clone.
    copy->Process(Block(&in, &out, 1));
    // L' = L - 2 c o k and R' = R + 2 o k with c = 0.6, o = 0.5, k = 1 / (1 + c^2).
    const float k = 1.0f / 1.36f;
    EXPECT_NEAR(out.At(0, 0), 0.25f - 0.6f * k, 1e-5f);
    EXPECT_NEAR(out.At(1, 0), -0.5f + k, 1e-5f);
}

TEST(MidSideFromStereoFilter, ProcessingAllocatesNothingOnceTheBlockLengthIsKnown) {
    CFakeFilter inner(Stereo(2, 2));
    // Recording would make the fake filter store each block and allocate for it. It is switched
    // off before the adapter takes its copy, which would otherwise go on recording.
    inner.record = false;
    CMidSide adapter(inner, "Mid", "Side", false);
    CParamsVariations variations(3);
    variations.SetValues(1, Values({1, 0, 0}));
    variations.SetCount(2);
    CTestBlock in(2, 128, 0.5f);
    CTestBlock out(2, 128, 0.0f);
    adapter.Process(Block(&in, &out, 128, &variations)); // sizes the work streams
    // The path for empty input is run once as well, so that whatever it has to size is ready
    // before the counting starts.
    adapter.ProcessEmptyInput(Block(nullptr, &out, 128, &variations));

    // The counter is made only after both warm-up calls, so that their allocations are left out.
    const OrvikTest::CAllocationCounter allocations;
    adapter.Process(Block(&in, &out, 128, &variations));
    EXPECT_EQ(allocations.Count(), 0);
    // A shorter block without variations must fit into what is already there, and the longer one
    // after it must not have to grow it again.
    adapter.Process(Block(&in, &out, 64));
    EXPECT_EQ(allocations.Count(), 0);
    adapter.ProcessEmptyInput(Block(nullptr, &out, 128, &variations));
    EXPECT_EQ(allocations.Count(), 0);
}
