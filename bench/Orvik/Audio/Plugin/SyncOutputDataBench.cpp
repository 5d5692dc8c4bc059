// How long the streaming thread holds the plug-in's outputs lock when it publishes the analyzer's
// twelve spectrum curves (SyncOutputData runs entirely under that lock), and how many heap blocks
// it allocates there; beside it, the same copies made by cloning each curve, as a reference.
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/Plugin/AudioPluginConfig.h"
#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Math/LUTFunction.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// ---- Allocations counted while the benchmark asks for it ------------------------------------------

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return block;
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace Orvik;

using CCurve = Math::TLUTFunction<Math::CSplineLookupTable>;

constexpr int kCurves = 12;

// A core shaped like the analyzer's: twelve spline curves of `samples` points in dB, no strings,
// no surfaces. Every curve changes between two publications.
class CCurvesCore : public Audio::DSP::CBaseCoreDSPFilter {
public:
    explicit CCurvesCore(int samples)
        : m_processInfo(2, 0), m_productInfo("Curves", "1.0", "", ""), m_dirty(kCurves), m_values(&m_curves) {
        m_outputCurvesInfo.GetItems().SetSize(kCurves, false);
        m_curves.resize(kCurves);
        for (CCurve& curve : m_curves) {
            curve.GetTable().SetCount(samples);
            curve.GetTable().SetMax(22000.0f);
        }
        Change();
    }

    IFilter* Clone() const override { return nullptr; } // never cloned here
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_productInfo; }
    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override { return m_values; }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirty; }

    // New values in every curve, all marked dirty, as after one analysis update.
    void Change() {
        m_level += 0.5f;
        for (CCurve& curve : m_curves) {
            const int count = curve.GetTable().GetCount();
            for (int i = 0; i < count; ++i)
                curve.GetTable().SetValue(i, m_level - 0.001f * static_cast<float>(i));
        }
        for (int i = 0; i < kCurves; ++i)
            m_dirty.GetItems().data[i].SetDirty();
    }

    const std::vector<CCurve>& Curves() const { return m_curves; }

private:
    class CValues : public Containers::IConstValueVector<const Math::IFunction&> {
    public:
        explicit CValues(const std::vector<CCurve>* curves) : m_curves(curves) {}
        int GetCount() const override { return static_cast<int>(m_curves->size()); }
        const Math::IFunction& GetValue(int index) const override {
            return (*m_curves)[static_cast<std::size_t>(index)];
        }

    private:
        const std::vector<CCurve>* m_curves;
    };

    Audio::DSP::CProcessInfo m_processInfo;
    DataModel::Objects::CProductInfo m_productInfo;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_dirty;
    std::vector<CCurve> m_curves;
    CValues m_values;
    float m_level = -90.0f;
};

// No data files: no factory presets, no global preferences.
class CNoDataPaths : public Audio::Plugin::CAudioPluginFilePathsBase {};

// Whole SyncOutputData calls, each publishing twelve dirty curves of N points; the time is the
// time the outputs lock is held. The curves are changed outside the timed part.
void BM_SyncOutputDataTwelveDirtyCurves(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    Audio::Plugin::TAudioPluginConfig<CNoDataPaths> config;
    auto* core = new CCurvesCore(samples);
    Audio::Plugin::CAudioPluginInternalsBase internals(core, 50.0, nullptr, nullptr, &config);
    internals.SyncOutputData(); // the holders grow to the curves' size once
    long long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core->Change();
        allocations = 0;
        counting = true;
        state.ResumeTiming();
        internals.SyncOutputData();
        state.PauseTiming();
        counting = false;
        allocated += allocations.load();
        state.ResumeTiming();
    }
    state.counters["allocations_per_sync"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * kCurves * samples * static_cast<std::int64_t>(sizeof(float)));
}
BENCHMARK(BM_SyncOutputDataTwelveDirtyCurves)->Arg(8174)->Arg(16384)->Unit(benchmark::kMicrosecond);

// The same twelve copies made the way a holder that clones every write makes them: one new
// curve per output, the old one released (24 heap operations per publication).
void BM_CloneTwelveCurves(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    CCurvesCore core(samples);
    std::vector<std::unique_ptr<Math::IFunction>> held(kCurves);
    for (auto _ : state) {
        state.PauseTiming();
        core.Change(); // the sources leave the cache as they do before a real publication
        state.ResumeTiming();
        for (int i = 0; i < kCurves; ++i)
            held[static_cast<std::size_t>(i)].reset(core.Curves()[static_cast<std::size_t>(i)].Clone());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCurves * samples * static_cast<std::int64_t>(sizeof(float)));
}
BENCHMARK(BM_CloneTwelveCurves)->Arg(8174)->Arg(16384)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
