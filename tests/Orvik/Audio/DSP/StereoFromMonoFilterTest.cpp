// Tests of the stereo adapters over a mono filter: linked and full-stereo parameters, doubled
// outputs, per-channel processing, the joint synchronisation and short stream vectors.
#include "Orvik/Audio/DSP/StereoFromMonoFilter.h"

#include "CompositeTestFilters.h"
#include "CompositeTestStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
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

// The adapters with their cores in reach of the tests.
template <class Adapter> class TOpen : public Adapter {
public:
    using Adapter::Adapter;
    // The this-> is needed: m_left belongs to a base that depends on the template parameter, and
    // an unqualified name is not looked up there. The core is returned by reference, so a test
    // changes and inspects the very object the adapter runs.
    CFakeFilter& Left() { return this->m_left; }
    CFakeFilter& Right() { return this->m_right; }
};
using CLinked = TOpen<TStereoFromMonoFilter<CFakeFilter>>;
using CFull = TOpen<TFullStereoFromMonoFilter<CFakeFilter>>;

// Entry i pairs the name "p" + i with the number i, so a count of 2 gives {"p0", 0} and {"p1", 1}.
// The distinct names show where each parameter lands in the adapter's list.
CFakeSetup MonoWithParams(int count) {
    CFakeSetup setup;
    for (int i = 0; i < count; ++i)
        setup.params.push_back({"p" + std::to_string(i), static_cast<float>(i)});
    return setup;
}

} // namespace

TEST(StereoFromMonoFilter, FullStereoNamesAndSplitsItsParameters) {
    struct Case {
        const char* what;
        int coreParams;
        int first;
        int last;
        std::vector<std::string> names;
        std::vector<float> values;
        std::vector<float> left;
        std::vector<float> right;
    };
    // With the range 1 to 2 of 4 parameters, the joined list is p0, the left copies, the right
    // copies and p3, which makes 4 + 2 = 6 values. Left takes the joined positions 0, 1, 2, 5 and
    // right 0, 3, 4, 5, so 1 to 6 become {1, 2, 3, 6} and {1, 4, 5, 6}. A last of -1 means the
    // last parameter; a first above last doubles nothing.
    const Case cases[] = {
        {"the default range", 2, 0, -1, {"p0 (L)", "p1 (L)", "p0 (R)", "p1 (R)"}, {1, 2, 3, 4}, {1, 2}, {3, 4}},
        {"a range inside",
         4,
         1,
         2,
         {"p0", "p1 (L)", "p2 (L)", "p1 (R)", "p2 (R)", "p3"},
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 6},
         {1, 4, 5, 6}},
        {"an empty range", 3, 2, 1, {"p0", "p1", "p2"}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CFull adapter(CFakeFilter(MonoWithParams(test.coreParams)), test.first, test.last);
        EXPECT_EQ(ParamNames(adapter.GetInputParamsInfo()), test.names);
        adapter.UpdateParams(Values(test.values));
        EXPECT_EQ(adapter.Left().GetParams(), test.left);
        EXPECT_EQ(adapter.Right().GetParams(), test.right);
    }
}

TEST(StereoFromMonoFilter, LinkedAdapterSharesTheLeftCoresParameters) {
    CLinked adapter{CFakeFilter(MonoWithParams(2))};
    // Comparing addresses proves that the adapter hands on the left core's own list and not an
    // equal copy. With as_const the list is asked for through a constant core.
    EXPECT_EQ(&adapter.GetInputParamsInfo(), &std::as_const(adapter.Left()).GetInputParamsInfo());
    EXPECT_EQ(ParamNames(adapter.GetInputParamsInfo()), (std::vector<std::string>{"p0", "p1"}));
    adapter.UpdateParams(Values({5, 6}));
    EXPECT_EQ(adapter.Left().GetParams(), (std::vector<float>{5, 6}));
    EXPECT_EQ(adapter.Right().GetParams(), (std::vector<float>{5, 6}));
}

TEST(StereoFromMonoFilter, DoublesTheOutputsLeftCoreFirst) {
    CFakeSetup setup;
    setup.outputParams = 1;
    setup.curves = 1;
    CLinked adapter{CFakeFilter(setup)};
    EXPECT_EQ(ParamNames(adapter.GetOutputParamsInfo()), (std::vector<std::string>{"Level 0 (L)", "Level 0 (R)"}));
    ASSERT_EQ(adapter.GetOutputCurvesInfo().GetCount(), 2);
    EXPECT_STREQ(adapter.GetOutputCurvesInfo().GetAt(1)->GetName(), "Curve 0 (R)");

    adapter.Right().UpdateOutputs(); // the right core is one update ahead
    // This call advances both cores, leaving the left at one update and the right at two. The
    // level grows by 10 an update, so 10 and 20 also tell the cores apart; with equal counts a
    // swapped order would go unnoticed.
    adapter.UpdateOutputs();
    ASSERT_EQ(adapter.GetOutputParamsValues().GetCount(), 2);
    EXPECT_EQ(adapter.GetOutputParamsValues().GetValue(0), 10.0f);
    EXPECT_EQ(adapter.GetOutputParamsValues().GetValue(1), 20.0f);
    ASSERT_EQ(adapter.GetOutputCurves().GetCount(), 2);
    // The address shows that the joined list refers to the right core's own curve and not to a
    // copy, which would miss later changes.
    EXPECT_EQ(&adapter.GetOutputCurves().GetValue(1), &adapter.Right().GetCurve(0));
    // The flag is raised in the core after the adapter was built, so the joined flags have to look
    // through to the core's flag, and index 0 has to stay untouched.
    adapter.Right().GetCurveFlag(0).SetDirty();
    EXPECT_FALSE(adapter.GetOutputCurvesDirtyFlags().GetAt(0)->IsDirty());
    EXPECT_TRUE(adapter.GetOutputCurvesDirtyFlags().GetAt(1)->IsDirty());
}

TEST(StereoFromMonoFilter, ACoreWithoutCurvesGivesEmptyCurveLists) {
    CLinked adapter{CFakeFilter(CFakeSetup())};
    EXPECT_EQ(adapter.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(adapter.GetOutputCurves().GetCount(), 0);
    EXPECT_EQ(adapter.GetOutputCurvesDirtyFlags().GetCount(), 0);
    EXPECT_EQ(adapter.GetOutputSurfaces().GetCount(), 0);
    EXPECT_EQ(adapter.GetOutputStrings().GetCount(), 0);
}

TEST(StereoFromMonoFilter, DeclaresTwoChannelsForEachSideTheCoreHas) {
    struct Case {
        int inputs;
        int outputs;
    };
    for (const Case& test : {Case{1, 1}, Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << test.inputs << " " << test.outputs);
        CFakeSetup setup;
        setup.inputs = test.inputs;
        setup.outputs = test.outputs;
        CLinked adapter{CFakeFilter(setup)};
        const IProcessInfo& info = adapter.GetProcessInfo();
        ASSERT_EQ(info.GetInputsInfo().GetCount(), 2 * test.inputs);
        ASSERT_EQ(info.GetOutputsInfo().GetCount(), 2 * test.outputs);
        // Names are read only where the side has channels: a core count of 0 doubles to 0 and
        // leaves no item to ask for.
        if (test.inputs > 0) {
            EXPECT_STREQ(info.GetInputsInfo().GetAt(0)->GetName(), "In (L)");
            EXPECT_STREQ(info.GetInputsInfo().GetAt(1)->GetName(), "In (R)");
        }
        if (test.outputs > 0) {
            EXPECT_STREQ(info.GetOutputsInfo().GetAt(1)->GetName(), "Out (R)");
        }
    }
}

TEST(StereoFromMonoFilter, LatencyAndTailAreTheLargerOfTheCores) {
    CLinked adapter{CFakeFilter(CFakeSetup())};
    // The larger tail sits in the right core and the larger latency in the left one, so an adapter
    // that always asked the same core would fail one of the two checks.
    adapter.Left().SetTail(3);
    adapter.Right().SetTail(7);
    EXPECT_EQ(adapter.GetTailSize(), 7);
    adapter.Left().SetLatencyValue(7);
    adapter.Right().SetLatencyValue(3);
    EXPECT_EQ(adapter.GetLatency(), 7);
}

TEST(StereoFromMonoFilter, ReportsASynchronisationOnlyWhenACoreHasOne) {
    CLinked plain{CFakeFilter(CFakeSetup())};
    // Null is the answer when the cores have no synchronisation of their own, so a caller has to
    // test the pointer before using it.
    EXPECT_EQ(plain.GetOutputDataSync(), nullptr);
    CFakeSetup setup;
    setup.ownSync = true;
    CLinked synced{CFakeFilter(setup)};
    IOutputDataSync* sync = synced.GetOutputDataSync();
    ASSERT_NE(sync, nullptr);
    // The two rates differ so that the joint object has to choose: of 25 and 50 it reports the
    // higher.
    synced.Left().GetSync().SetRefreshRate(25.0);
    synced.Right().GetSync().SetRefreshRate(50.0);
    EXPECT_EQ(sync->GetRefreshRate(), 50.0);
}

TEST(StereoFromMonoFilter, EachCoreProcessesItsOwnChannel) {
    CLinked adapter{CFakeFilter(CFakeSetup())};
    // Different gains make the routing visible: left gives 2 * {1, 2} = {2, 4} and right 3 * {10,
    // 20} = {30, 60}. The stream counts checked at the end show that a core sees a block of one
    // stream, not the pair.
    adapter.Left().SetGain(2.0f);
    adapter.Right().SetGain(3.0f);
    CTestBlock in({{1, 2}, {10, 20}});
    CTestBlock out(2, 2, 0.0f);
    adapter.Process(Block(&in, &out, 2));
    EXPECT_EQ(out.Channel(0), (std::vector<float>{2, 4}));
    EXPECT_EQ(out.Channel(1), (std::vector<float>{30, 60}));
    EXPECT_EQ(adapter.Left().lastInputCount, 1);
    EXPECT_EQ(adapter.Right().lastOutputCount, 1);
}

TEST(StereoFromMonoFilter, EmptyInputCallsBothCoresAndSoundsWhenEitherDoes) {
    CLinked adapter{CFakeFilter(CFakeSetup())};
    adapter.Right().SetTail(1000);
    adapter.Right().SetOffset(0.25f);
    // The -1 fill tells a channel that was written with silence from one that nobody touched. Both
    // cores have to be called whatever the other returns, because each fills its own output
    // channel.
    CTestBlock out(2, 4, -1.0f);
    EXPECT_TRUE(adapter.ProcessEmptyInput(Block(nullptr, &out, 4)));
    EXPECT_EQ(adapter.Left().emptyInputCalls, 1);
    EXPECT_EQ(adapter.Right().emptyInputCalls, 1);
    EXPECT_EQ(out.Channel(0), std::vector<float>(4, 0.0f));  // the left core's tail is over
    EXPECT_EQ(out.Channel(1), std::vector<float>(4, 0.25f)); // the right core still rings
}

// The adapters declare two streams a side: a block with fewer is skipped, its outputs silenced.
TEST(StereoFromMonoFilter, SkipsBlocksWithFewerStreamsThanItDeclares) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full stereo" : "linked");
        std::unique_ptr<IFilter> adapter;
        // Both branches store the left core's address while the concrete adapter type is still
        // known, since IFilter gives no access to it. Moving the unique_ptr hands over ownership
        // only; the adapter and its core stay where they are.
        CFakeFilter* left;
        if (full) {
            auto made = std::make_unique<CFull>(CFakeFilter(CFakeSetup()), 0, -1);
            left = &made->Left();
            adapter = std::move(made);
        } else {
            auto made = std::make_unique<CLinked>(CFakeFilter(CFakeSetup()));
            left = &made->Left();
            adapter = std::move(made);
        }
        // With a tail far longer than the block, a false from ProcessEmptyInput below comes from
        // the stream count and not from a tail that has ended.
        left->SetTail(1000);
        CTestBlock oneIn(1, 4, 1.0f);
        CTestBlock twoIn(2, 4, 1.0f);
        CTestBlock oneOut(1, 4, -1.0f);
        CTestBlock twoOut(2, 4, -1.0f);
        // Three shapes follow: one input with two outputs, two inputs with one output, and no
        // streams at all. The outputs start at -1, so zeros show that the existing channels were
        // silenced although no core ran.
        adapter->Process(Block(&oneIn, &twoOut, 4));
        EXPECT_EQ(twoOut.Channel(1), std::vector<float>(4, 0.0f));
        adapter->Process(Block(&twoIn, &oneOut, 4));
        EXPECT_EQ(oneOut.Channel(0), std::vector<float>(4, 0.0f));
        adapter->Process(Block(nullptr, nullptr, 4));
        EXPECT_EQ(left->processCalls, 0);
        // A null input is normal for this call; what makes these blocks too short is the single
        // output and then the missing one.
        EXPECT_FALSE(adapter->ProcessEmptyInput(Block(nullptr, &oneOut, 4)));
        EXPECT_FALSE(adapter->ProcessEmptyInput(Block(nullptr, nullptr, 4)));
        EXPECT_EQ(left->emptyInputCalls, 0);
    }
}

TEST(StereoFromMonoFilter, LinkedCoresFollowTheBlocksVariationsAsTheyAre) {
    CLinked adapter{CFakeFilter(MonoWithParams(1))};
    CTestBlock in(2, 2, 1.0f);
    CTestBlock out(2, 2, 0.0f);
    adapter.Process(Block(&in, &out, 2));
    EXPECT_FALSE(adapter.Left().lastHadVariations);
    CParamsVariations variations(1);
    // The one entry counted here never had its value written and reads 0. The linked adapter
    // passes the set on unchanged, so the core still sees this entry, whereas the full-stereo
    // split drops zero entries at the end.
    variations.SetCount(1);
    adapter.Process(Block(&in, &out, 2, &variations));
    EXPECT_EQ(adapter.Right().lastVariations, (std::vector<std::vector<float>>{{0}}));
}

TEST(StereoFromMonoFilter, FullStereoCoresGetTheirSplitOfEveryVariation) {
    CFull adapter(CFakeFilter(MonoWithParams(2)), 1, 1); // p0 shared, p1 per channel
    CTestBlock in(2, 2, 1.0f);
    CTestBlock out(2, 2, 0.0f);
    adapter.Process(Block(&in, &out, 2));
    EXPECT_TRUE(adapter.Left().lastHadVariations); // an empty set, never null
    EXPECT_TRUE(adapter.Left().lastVariations.empty());

    // Each entry holds three joined values: p0, p1 left, p1 right. The start {1, 2, 3} splits into
    // {1, 2} and {1, 3}, the increments {0, 0.5, 0} into {0, 0.5} and {0, 0}. Entry 2 is counted
    // but never written. Trailing entries that are all zero are dropped for each core by itself,
    // so left keeps two entries and right only one.
    CParamsVariations variations(3);
    const float start[] = {1, 2, 3};
    const float increments[] = {0.0f, 0.5f, 0.0f};
    variations.SetValues(0, CParamsValues(3, start));
    variations.SetValues(1, CParamsValues(3, increments));
    variations.SetCount(3);
    adapter.Process(Block(&in, &out, 2, &variations));
    EXPECT_EQ(adapter.Left().lastVariations, (std::vector<std::vector<float>>{{1, 2}, {0, 0.5f}}));
    EXPECT_EQ(adapter.Right().lastVariations, (std::vector<std::vector<float>>{{1, 3}}));
}

TEST(StereoFromMonoFilter, ACloneRunsItsOwnCoresAfterItsSourceIsGone) {
    CFakeSetup setup = MonoWithParams(1);
    setup.curves = 1;
    setup.outputParams = 1;
    auto source = std::make_unique<CFull>(CFakeFilter(setup), 0, -1);
    source->Left().SetGain(4.0f);
    std::unique_ptr<IFilter> copy(source->Clone());
    // Deleting the source before the copy is used brings out joined lists that still point into
    // the source's cores: the names, levels and curves read below must belong to the copy's own
    // cores.
    source.reset();
    EXPECT_EQ(ParamNames(copy->GetInputParamsInfo()), (std::vector<std::string>{"p0 (L)", "p0 (R)"}));
    CTestBlock in(2, 1, 1.0f);
    CTestBlock out(2, 1, 0.0f);
    copy->Process(Block(&in, &out, 1));
    // The gain of 4 was set on the source's left core alone, so 4 and 1 show that the copy took
    // over the state of each core separately.
    EXPECT_EQ(out.Channel(0), (std::vector<float>{4}));
    EXPECT_EQ(out.Channel(1), (std::vector<float>{1}));
    copy->UpdateOutputs();
    EXPECT_EQ(copy->GetOutputParamsValues().GetValue(1), 10.0f);
    EXPECT_EQ(copy->GetOutputCurves().GetValue(1).GetValue(0.0f), 0.0f);
    // No result is compared from here on; the calls make the copy reach its cores through the
    // remaining setters while the source no longer exists.
    bool reset = true;
    copy->SetSamplingRate(44100.0, reset);
    copy->UpdateParams(Values({1, 2}));
}

TEST(StereoFromMonoFilter, FullStereoProcessingAllocatesNothing) {
    CFull adapter(CFakeFilter(MonoWithParams(2)), 0, -1);
    // The fake cores' recording is switched off so that its own storage does not count against the
    // adapter.
    adapter.Left().record = false;
    adapter.Right().record = false;
    bool reset = true;
    adapter.SetSamplingRate(44100.0, reset);
    CParamsVariations variations(4);
    variations.SetValues(1, Values({0.1f, 0.2f, 0.3f, 0.4f}));
    variations.SetCount(2);
    CTestBlock in(2, 64, 1.0f);
    CTestBlock out(2, 64, 0.0f);
    // Built ahead of the counter, like the blocks and the variations, so that constructing it is
    // not counted.
    const CParamsValues values = Values({1, 2, 3, 4});

    // Counting begins with this object, so whatever may allocate, the sampling rate change
    // included, has to stand above it. The calls below cover blocks with variations, without them
    // and with empty input, and then a parameter update.
    const OrvikTest::CAllocationCounter allocations;
    adapter.Process(Block(&in, &out, 64, &variations));
    adapter.Process(Block(&in, &out, 64));
    adapter.ProcessEmptyInput(Block(nullptr, &out, 64, &variations));
    adapter.UpdateParams(values);
    EXPECT_EQ(allocations.Count(), 0);
}
