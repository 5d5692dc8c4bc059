// Tests of the publication of curves that combine other published curves: what a reader of the
// holders gets after any number of publications, read or unread, and that the copies it gets are
// its own.
#include "InternalsTestSupport.h"

#include "Orvik/Audio/DSP/ExchangeableOutputCurves.h"
#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "Support/AllocationCounter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

using namespace Orvik;

namespace {

constexpr int kPublisherTables = 4;
constexpr int kPublisherCurves = 9;

// Like the analyzer: curves 0-3 are tables (two channels of two kinds), 4-7 the average and the
// maximum of each kind's channels, borrowing them; curve 8 is a combination that owns its members.
// With `exchange` it lets its tables be published by exchange: it rewrites a table whole whenever
// it marks it changed. With `counted` it counts the bindings of its curves.
class CCombiningCore : public OrvikTest::CTestCore, public virtual Audio::DSP::IExchangeableOutputCurves {
public:
    CCombiningCore(bool exchange, bool counted) : CTestCore(Shape()), m_exchange(exchange), m_counted(counted) {
        for (int i = 0; i < kPublisherTables; ++i)
            m_pointers.SetPointer(i, &curves[static_cast<std::size_t>(i)]);
        Bind(false);
        for (int c = 0; c < 4; ++c)
            m_pointers.SetPointer(kPublisherTables + c, &m_combinations[c]);
        m_pointers.SetPointer(8, &m_owning);
    }

    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override { return m_pointers; }
    bool MayExchangeOutputCurves() const override { return m_exchange; }
    std::uint64_t GetOutputCurvesBindingCount() const override { return m_counted ? m_bindings : 0; }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return *m_flags; }

    // From now on the curves' flags are `flags` (kept alive by the caller), every one set.
    void ReplaceFlags(Containers::IVector<Core::IDirty>& flags) {
        m_flags = &flags;
        for (int c = 0; c < kPublisherCurves; ++c)
            Flag(c);
        ++m_bindings;
    }

    // Channel `table` becomes flat at `value`; it and every combination are marked changed.
    void SetTable(int table, float value) {
        ChangeCurve(table, value);
        Flag(table);
        for (int c = kPublisherTables; c < kPublisherCurves; ++c)
            Flag(c);
        if (table == 0) { // the owning combination follows table 0
            m_ownedFirst->GetTable().SetValue(0, value);
            m_ownedFirst->GetTable().SetValue(1, value);
        }
    }

    // Channel `table` (1-3, which the owning combination does not read) becomes flat at `value`;
    // it and the combinations that borrow it are marked changed.
    void SetBorrowedTable(int table, float value) {
        ChangeCurve(table, value);
        Flag(table);
        for (int c = kPublisherTables; c < kPublisherTables + 4; ++c)
            Flag(c);
    }

    // Mono: both channels of each kind read the first one, as the analyzer binds them.
    void Bind(bool mono) {
        for (int kind = 0; kind < 2; ++kind) {
            const Math::IFunction* left = &curves[static_cast<std::size_t>(2 * kind)];
            const Math::IFunction* right = mono ? left : &curves[static_cast<std::size_t>(2 * kind + 1)];
            m_combinations[2 * kind].SetFunctions(left, right, &Math::GetAverageFunction());
            m_combinations[2 * kind + 1].SetFunctions(left, right, &Math::GetMaxFunction());
        }
        ++m_bindings;
        for (int c = kPublisherTables; c < kPublisherCurves; ++c)
            Flag(c);
    }

    // Combination `c` (0-3) combines its members with `combine` from now on; it is marked changed.
    void SetCombine(int c, const Math::IBinaryFunction& combine) {
        auto& combination = m_combinations[c];
        combination.SetFunctions(combination.GetFunction1(), combination.GetFunction2(), &combine);
        ++m_bindings;
        Flag(kPublisherTables + c);
    }

    // Output curve `index` becomes `curve` (kept alive by the caller), marked changed.
    void ReplaceCurve(int index, const Math::IFunction* curve) {
        m_pointers.SetPointer(index, curve);
        ++m_bindings;
        Flag(index);
    }

private:
    void Flag(int curve) { dynamic_cast<Core::CDirty&>(*m_flags->GetAt(curve)).SetDirty(); }

    static OrvikTest::SCoreShape Shape() {
        OrvikTest::SCoreShape shape;
        shape.curves = kPublisherCurves;
        shape.curveSamples = 64;
        return shape;
    }

    bool m_exchange;
    bool m_counted;
    std::uint64_t m_bindings = 1;
    Containers::IVector<Core::IDirty>* m_flags = &curvesDirty;
    Containers::TPointersValueVector<const Math::IFunction> m_pointers{kPublisherCurves};
    Math::CFunctionsCombination m_combinations[4];
    OrvikTest::CCurve* m_ownedFirst = new OrvikTest::CCurve(OrvikTest::MakeCurve(2, 0.0f));
    Math::CFunctionsCombination m_owning{m_ownedFirst, new OrvikTest::CCurve(OrvikTest::MakeCurve(2, 1.0f)),
                                         Math::GetSumFunction().Clone(), true};
};

// By copy and by exchange, each from a core that counts its bindings and from one that does not.
class CurvesPublication : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    CurvesPublication() {
        core = new CCombiningCore(Exchanging(), std::get<1>(GetParam()));
        internals = std::make_unique<Audio::Plugin::CAudioPluginInternalsBase>(core, 50.0, nullptr, nullptr, &m_config);
    }

    static bool Exchanging() { return std::get<0>(GetParam()); }

    float Read(int curve, float x = 0.5f) const {
        const std::unique_ptr<const Math::IFunction> copy(internals->GetCurveFactories().GetAt(curve)->CreateValue());
        return copy->GetValue(x);
    }

    // What every curve must read with the tables at `tables`, both channels bound.
    static std::array<float, kPublisherCurves> Expected(const std::array<float, kPublisherTables>& tables,
                                                        bool mono = false) {
        std::array<float, kPublisherCurves> expected{};
        for (int i = 0; i < kPublisherTables; ++i)
            expected[static_cast<std::size_t>(i)] = tables[static_cast<std::size_t>(i)];
        for (int kind = 0; kind < 2; ++kind) {
            const float left = tables[static_cast<std::size_t>(2 * kind)];
            const float right = mono ? left : tables[static_cast<std::size_t>(2 * kind + 1)];
            expected[static_cast<std::size_t>(4 + 2 * kind)] = (left + right) / 2.0f;
            expected[static_cast<std::size_t>(5 + 2 * kind)] = std::max(left, right);
        }
        expected[8] = tables[0] + 1.0f;
        return expected;
    }

    void ExpectCurves(const std::array<float, kPublisherCurves>& expected) const {
        for (int c = 0; c < kPublisherCurves; ++c)
            EXPECT_FLOAT_EQ(Read(c), expected[static_cast<std::size_t>(c)]) << "curve " << c;
    }

    OrvikTest::CTemporaryFolder m_folder;
    OrvikTest::CTestConfig m_config{m_folder.Path()};
    CCombiningCore* core = nullptr; // owned by the internals
    std::unique_ptr<Audio::Plugin::CAudioPluginInternalsBase> internals;
};

} // namespace

TEST_P(CurvesPublication, AReadAfterAnyNumberOfPublicationsSeesTheLatest) {
    // Publication n sets table i to n * 10 + i (alternating signs, so that the maximum changes
    // sides); the reader reads after the publications listed, and never in between.
    const int readAfter[] = {1, 2, 5, 6, 17};
    int published = 0;
    for (const int last : readAfter) {
        std::array<float, kPublisherTables> tables{};
        for (; published < last; ++published) {
            const int n = published + 1;
            for (int i = 0; i < kPublisherTables; ++i) {
                tables[static_cast<std::size_t>(i)] =
                    static_cast<float>((n % 2 == 0) == (i % 2 == 0) ? n * 10 + i : -i);
                core->SetTable(i, tables[static_cast<std::size_t>(i)]);
            }
            internals->SyncOutputData();
        }
        SCOPED_TRACE(last);
        ExpectCurves(Expected(tables));
    }
}

TEST_P(CurvesPublication, AReadCopyKeepsItsValuesThroughLaterPublications) {
    for (int i = 0; i < kPublisherTables; ++i)
        core->SetTable(i, 1.0f + static_cast<float>(i));
    internals->SyncOutputData();
    const std::unique_ptr<const Math::IFunction> average(internals->GetCurveFactories().GetAt(4)->CreateValue());
    const std::unique_ptr<const Math::IFunction> maximum(internals->GetCurveFactories().GetAt(7)->CreateValue());

    for (int i = 0; i < kPublisherTables; ++i)
        core->SetTable(i, -50.0f);
    internals->SyncOutputData();
    EXPECT_FLOAT_EQ(average->GetValue(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(maximum->GetValue(0.5f), 4.0f);
    EXPECT_FLOAT_EQ(Read(4), -50.0f);
}

TEST_P(CurvesPublication, ACombinationBoundAnewIsPublishedWithItsNewMembers) {
    const std::array<float, kPublisherTables> tables{3.0f, 7.0f, -2.0f, 4.0f};
    for (int i = 0; i < kPublisherTables; ++i)
        core->SetTable(i, tables[static_cast<std::size_t>(i)]);
    internals->SyncOutputData();
    ExpectCurves(Expected(tables));

    core->Bind(true);
    internals->SyncOutputData();
    ExpectCurves(Expected(tables, true));

    core->Bind(false);
    internals->SyncOutputData();
    ExpectCurves(Expected(tables));
}

TEST_P(CurvesPublication, ACombineFunctionChangedOnItsOwnIsPublished) {
    // Another class each time (a new copy of the function) and back (the copy kept in place).
    const std::array<float, kPublisherTables> tables{3.0f, 7.0f, -2.0f, 4.0f};
    for (int i = 0; i < kPublisherTables; ++i)
        core->SetTable(i, tables[static_cast<std::size_t>(i)]);
    internals->SyncOutputData();
    const struct {
        const Math::IBinaryFunction& combine;
        float expected;
    } steps[] = {{Math::GetMaxFunction(), 7.0f},
                 {Math::GetMinFunction(), 3.0f},
                 {Math::GetMinFunction(), 3.0f},
                 {Math::GetAverageFunction(), 5.0f}};
    for (const auto& step : steps) {
        core->SetCombine(0, step.combine);
        internals->SyncOutputData();
        EXPECT_FLOAT_EQ(Read(4), step.expected) << step.combine.GetTypeId();
    }
}

TEST_P(CurvesPublication, AHolderRewrittenBetweenPublicationsFollowsTheCoreAgain) {
    // A holder written by someone else than the publisher (its own copy of a combination, which
    // owns its members) is bound to its members' holders again at the next publication.
    for (int i = 0; i < kPublisherTables; ++i)
        core->SetTable(i, 1.0f);
    internals->SyncOutputData();
    const std::unique_ptr<const Math::IFunction> earlier(internals->GetCurveFactories().GetAt(4)->CreateValue());
    internals->GetCurveFactories().GetItem(4).SetValue(*earlier);
    core->SetTable(0, 9.0f);
    internals->SyncOutputData();
    EXPECT_FLOAT_EQ(Read(4), 5.0f);
    core->SetTable(1, 3.0f);
    internals->SyncOutputData();
    EXPECT_FLOAT_EQ(Read(4), 6.0f);
}

TEST_P(CurvesPublication, AHolderRewrittenBetweenLikePublicationsFollowsTheCoreAgain) {
    // Publications flagging the same curves, one after another (where exchanged, with nothing
    // copied), with a holder of a combination or of one of its members rewritten in between by
    // another hand.
    std::array<float, kPublisherTables> tables{1.0f, 2.0f, 3.0f, 4.0f};
    for (int i = 0; i < kPublisherTables; ++i)
        core->SetTable(i, tables[static_cast<std::size_t>(i)]);
    internals->SyncOutputData();
    const auto publishAll = [&](float shift) {
        for (int i = 1; i < kPublisherTables; ++i) {
            tables[static_cast<std::size_t>(i)] += shift;
            core->SetBorrowedTable(i, tables[static_cast<std::size_t>(i)]);
        }
        internals->SyncOutputData();
    };
    publishAll(1.0f);
    publishAll(1.0f);
    for (const int rewritten : {4, 1, 7}) {
        SCOPED_TRACE(rewritten);
        const std::unique_ptr<const Math::IFunction> earlier(
            internals->GetCurveFactories().GetAt(rewritten)->CreateValue());
        internals->GetCurveFactories().GetItem(rewritten).SetValue(*earlier);
        publishAll(1.0f);
        ExpectCurves(Expected(tables));
        publishAll(-3.0f);
        ExpectCurves(Expected(tables));
    }
}

TEST_P(CurvesPublication, FlagsReplacedByOtherObjectsAreReadAndClearedFromThen) {
    for (int n = 0; n < 2; ++n) {
        core->SetTable(1, 2.0f + static_cast<float>(n));
        internals->SyncOutputData();
    }
    OrvikTest::CTestCore::CDirtyFlags other(kPublisherCurves);
    core->ReplaceFlags(other);
    for (const float value : {5.0f, 6.0f}) {
        SCOPED_TRACE(value);
        core->SetTable(1, value);
        internals->SyncOutputData();
        EXPECT_FLOAT_EQ(Read(1), value);
        for (int c = 0; c < kPublisherCurves; ++c)
            EXPECT_FALSE(other.GetItems().data[c].IsDirty()) << "curve " << c;
    }
}

// A flag of a class of its own, which counts how often it is cleared.
class CCountedPublisherFlag : public Core::CDirty {
public:
    void ClearDirty() override {
        ++clears;
        CDirty::ClearDirty();
    }
    int clears = 0;
};

TEST_P(CurvesPublication, FlagsOfAClassOfTheirOwnAreClearedThroughIt) {
    CoreUtilities::TDynamicCollection<CCountedPublisherFlag, Core::IDirty> counted(kPublisherCurves);
    core->ReplaceFlags(counted);
    for (int n = 1; n <= 3; ++n) { // the later publications flag the same curves
        core->SetTable(1, static_cast<float>(n));
        internals->SyncOutputData();
        EXPECT_FLOAT_EQ(Read(1), static_cast<float>(n));
        for (int c = 0; c < kPublisherCurves; ++c)
            EXPECT_FALSE(counted.GetItems().data[c].IsDirty()) << "curve " << c;
    }
    EXPECT_EQ(counted.GetItems().data[1].clears, 3);
    EXPECT_EQ(counted.GetItems().data[0].clears, 1) << "set only when the flags were replaced";
}

// On each notification of its curve, reads every curve from the holders, as an editor may from
// its listener: what one publication shows must be whole when any of its notifications comes.
class CPublicationReader : public Core::ICommand {
public:
    explicit CPublicationReader(Audio::Plugin::CAudioPluginInternalsBase& internals) : m_internals(internals) {}
    void Execute() override {
        std::array<float, kPublisherCurves> read{};
        for (int c = 0; c < kPublisherCurves; ++c) {
            const std::unique_ptr<const Math::IFunction> copy(m_internals.GetCurveFactories().GetAt(c)->CreateValue());
            read[static_cast<std::size_t>(c)] = copy->GetValue(0.5f);
        }
        seen.push_back(read);
    }
    std::vector<std::array<float, kPublisherCurves>> seen;

private:
    Audio::Plugin::CAudioPluginInternalsBase& m_internals;
};

TEST_P(CurvesPublication, EachNotificationComesWhenTheWholePublicationIsStored) {
    // The first and the last curve notified, over publications alike one after another (where
    // exchanged, repeated from the kept moves) and after a publication of other curves.
    CPublicationReader first(*internals);
    CPublicationReader last(*internals);
    internals->GetCurveFactories().GetItem(0).GetValueChangedEvent().AddListener(first);
    internals->GetCurveFactories().GetItem(kPublisherCurves - 1).GetValueChangedEvent().AddListener(last);
    std::array<float, kPublisherTables> tables{1.0f, 2.0f, 3.0f, 4.0f};
    std::vector<std::array<float, kPublisherCurves>> expected;
    for (int n = 0; n < 4; ++n) {
        for (int i = 0; i < kPublisherTables; ++i) {
            tables[static_cast<std::size_t>(i)] += static_cast<float>((n + i) % 3) - 1.0f;
            core->SetTable(i, tables[static_cast<std::size_t>(i)]);
        }
        internals->SyncOutputData();
        expected.push_back(Expected(tables));
    }
    for (const CPublicationReader* reader : {&first, &last}) {
        ASSERT_EQ(reader->seen.size(), expected.size());
        for (std::size_t n = 0; n < expected.size(); ++n)
            for (int c = 0; c < kPublisherCurves; ++c)
                EXPECT_FLOAT_EQ(reader->seen[n][static_cast<std::size_t>(c)], expected[n][static_cast<std::size_t>(c)])
                    << "publication " << n << ", curve " << c;
    }
    internals->GetCurveFactories().GetItem(0).GetValueChangedEvent().RemoveListener(&first);
    internals->GetCurveFactories().GetItem(kPublisherCurves - 1).GetValueChangedEvent().RemoveListener(&last);
}

TEST_P(CurvesPublication, ACurveReplacedByAnotherObjectIsPublishedFromThatObject) {
    // Published the same way twice (so by exchange where allowed), then the output is another
    // table, then a combination of the tables, then a table again.
    for (int n = 0; n < 2; ++n) {
        core->SetTable(1, 2.0f);
        core->SetTable(3, 4.0f);
        internals->SyncOutputData();
    }
    OrvikTest::CCurve other = OrvikTest::MakeCurve(64, 8.0f);
    Math::CFunctionsCombination sum(&core->curves[1], &core->curves[3], &Math::GetSumFunction(), false);
    const struct {
        const Math::IFunction* curve;
        float expected;
    } steps[] = {{&other, 8.0f}, {&sum, 6.0f}, {&other, 8.0f}, {&core->curves[3], 4.0f}};
    for (const auto& step : steps) {
        if (step.curve == &other)
            other = OrvikTest::MakeCurve(64, 8.0f); // rewritten whole, as the core promises
        core->ReplaceCurve(3, step.curve);
        internals->SyncOutputData();
        EXPECT_FLOAT_EQ(Read(3), step.expected) << step.expected;
    }
}

TEST_P(CurvesPublication, PublishingCombinationsAllocatesNothingOnceWarm) {
    OrvikTest::SCallCounter listener;
    internals->GetCurveFactories().GetItem(5).GetValueChangedEvent().AddListener(listener);
    core->SetTable(0, 1.0f);
    internals->SyncOutputData(); // the holders take their shape once
    core->SetTable(0, 2.0f);
    core->SetTable(1, 6.0f);
    const OrvikTest::CAllocationCounter allocations;
    internals->SyncOutputData();
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(listener.count, 2);
    EXPECT_FLOAT_EQ(Read(5), 6.0f);
}

TEST_P(CurvesPublication, AnExchangeHandsTheCoreAnEarlierTableAndCopiesNothing) {
    core->SetTable(0, 1.0f);
    internals->SyncOutputData(); // the holder's table has the core's layout from here on
    const float* coreSamples = core->curves[0].GetTable().GetSamples();
    core->SetTable(0, 2.0f);
    internals->SyncOutputData();
    EXPECT_FLOAT_EQ(Read(0), 2.0f);
    EXPECT_FLOAT_EQ(Read(4), (2.0f + Read(1)) / 2.0f);
    EXPECT_EQ(core->curves[0].GetTable().GetSamples() != coreSamples, Exchanging());
    if (Exchanging()) {
        EXPECT_FLOAT_EQ(core->curves[0].GetTable().GetSample(0), 1.0f) << "the holder's earlier table";
    }
}

TEST_P(CurvesPublication, ATableOfAnotherLayoutIsCopiedAndKeptByTheCore) {
    core->SetTable(0, 1.0f);
    internals->SyncOutputData();
    auto& table = core->curves[0].GetTable();
    table.SetMax(2.0f); // a new axis: the holder's table no longer fits the core
    core->SetTable(0, 3.0f);
    const float* coreSamples = table.GetSamples();
    internals->SyncOutputData();
    EXPECT_EQ(table.GetSamples(), coreSamples);
    EXPECT_FLOAT_EQ(Read(0, 1.5f), 3.0f);
    core->SetTable(0, 4.0f);
    internals->SyncOutputData(); // of one layout again
    EXPECT_FLOAT_EQ(Read(0, 1.5f), 4.0f);
    EXPECT_EQ(table.GetMax(), 2.0f);
}

TEST_P(CurvesPublication, ATableResizedBetweenLikePublicationsIsPublishedAtEachSize) {
    core->SetTable(0, 1.0f);
    internals->SyncOutputData();
    auto& table = core->curves[0].GetTable();
    const auto heldCount = [this] {
        const std::unique_ptr<const Math::IFunction> copy(internals->GetCurveFactories().GetAt(0)->CreateValue());
        return dynamic_cast<const OrvikTest::CCurve&>(*copy).GetTable().GetCount();
    };
    // Each publication flags the same curves as the one before, so each repeats its moves, while
    // the core resizes its table in between (as on new settings), down and back up.
    const struct {
        int count;
        float value;
    } steps[] = {{64, 2.0f}, {8, 3.0f}, {8, 4.0f}, {64, 5.0f}, {64, 6.0f}};
    for (const auto& step : steps) {
        table.Resize(step.count, false);
        core->SetTable(0, step.value);
        internals->SyncOutputData();
        EXPECT_EQ(table.GetCount(), step.count) << "the core keeps its size";
        EXPECT_EQ(heldCount(), step.count) << step.value;
        EXPECT_FLOAT_EQ(Read(0, 0.9f), step.value);
        EXPECT_FLOAT_EQ(Read(4, 0.9f), (step.value + Read(1, 0.9f)) / 2.0f);
    }
    if (Exchanging()) {
        EXPECT_FLOAT_EQ(table.GetSample(0), 5.0f) << "exchanged again once the sizes met";
    }
}

INSTANTIATE_TEST_SUITE_P(ByCopyAndByExchange, CurvesPublication,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));
