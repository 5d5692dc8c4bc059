// Cost of an undo step on a plug-in-sized state: the time of StoreState (serialising the whole
// state into a snapshot and comparing it with the previous one) and the memory each kept step
// retains, for a flat state and for one grouped into nested objects.
#include "Orvik/Serialization/HistoryManager.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

// ---- Heap bytes retained -------------------------------------------------------------------------
// While counting is on, every allocation through operator new adds the usable size the allocator
// gave it and every release subtracts it, so the sum over a stretch of work is the heap memory that
// work retained. Counting is off while the time is measured.

namespace {

bool counting = false;
long long countedBytes = 0;
long long countedBlocks = 0;

void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    if (counting) {
        countedBytes += static_cast<long long>(malloc_usable_size(block));
        ++countedBlocks;
    }
    return block;
}

void CountedFree(void* block) noexcept {
    if (block == nullptr)
        return;
    if (counting) {
        countedBytes -= static_cast<long long>(malloc_usable_size(block));
        --countedBlocks;
    }
    std::free(block);
}

// The heap bytes and blocks that `work` retains.
template <class Work> std::pair<long long, long long> Retained(Work work) {
    countedBytes = 0;
    countedBlocks = 0;
    counting = true;
    work();
    counting = false;
    return {countedBytes, countedBlocks};
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

using namespace Orvik::Serialization;

namespace {

// The plug-in keeps at most this many undo states.
constexpr int kPluginMaxStates = 128;
// Parameters of the state, and how many share one nested object in the grouped layout.
constexpr int kParameters = 320;
constexpr int kParametersPerGroup = 40;
// Steps measured for the retained memory.
constexpr int kMeasuredSteps = 100;

// A plug-in-like state: a preset name, a skin path, a version and a bypass flag, then the
// parameters as floats, either all at the top level or in nested objects of 40.
class CPluginState : public ISerializable {
public:
    explicit CPluginState(bool grouped) : m_grouped(grouped), m_parameters(kParameters) {
        for (int i = 0; i < kParameters; ++i) {
            m_parameters[i] = 0.001f * static_cast<float>(i);
            m_names.push_back("param" + std::to_string(i));
        }
        for (int group = 0; group < kParameters / kParametersPerGroup; ++group)
            m_groups.push_back({this, group, "group" + std::to_string(group)});
    }

    int TopLevelValues() const { return 4 + (m_grouped ? static_cast<int>(m_groups.size()) : kParameters); }

    // One parameter changes per step, each step another one.
    void ChangeOneParameter() {
        m_parameters[m_next] += 1.0f;
        m_next = (m_next + 7) % kParameters;
    }

    bool Serialize(IWriteDataStream& stream) const override {
        bool ok = stream.WriteString("name", "Factory: Wide analysis");
        ok = stream.WriteString("skin", "Skins/default.xml") && ok;
        ok = stream.WriteInt("version", 191) && ok;
        ok = stream.WriteBool("bypass", false) && ok;
        if (m_grouped) {
            for (const CGroup& group : m_groups)
                ok = stream.WriteObject(group.name.c_str(), group) && ok;
        } else {
            ok = WriteParameters(stream, 0, kParameters) && ok;
        }
        return ok;
    }

    bool DeSerialize(const IReadDataStream&) override { return true; }

private:
    class CGroup : public ISerialize {
    public:
        CGroup(const CPluginState* state, int index, std::string name)
            : state(state), index(index), name(std::move(name)) {}
        bool Serialize(IWriteDataStream& stream) const override {
            return state->WriteParameters(stream, index * kParametersPerGroup, (index + 1) * kParametersPerGroup);
        }
        const CPluginState* state;
        int index;
        std::string name;
    };

    bool WriteParameters(IWriteDataStream& stream, int first, int end) const {
        bool ok = true;
        for (int i = first; i < end; ++i)
            ok = stream.WriteFloat(m_names[i].c_str(), m_parameters[i]) && ok;
        return ok;
    }

    bool m_grouped;
    std::vector<float> m_parameters;
    std::vector<std::string> m_names;
    std::vector<CGroup> m_groups;
    int m_next = 0;
};

// The heap memory a snapshot of the whole state takes, and what each further step retains.
void ReportRetainedMemory(benchmark::State& state, bool grouped) {
    CPluginState target(grouped);
    CIncrementalHistoryManager history(&target); // no limit: every step stays
    const auto [fullBytes, fullBlocks] = Retained([&] { history.StoreState(); });
    const auto [stepsBytes, stepsBlocks] = Retained([&] {
        for (int step = 0; step < kMeasuredSteps; ++step) {
            target.ChangeOneParameter();
            history.StoreState();
        }
    });
    state.counters["full_state_B"] = static_cast<double>(fullBytes);
    state.counters["retained_B_per_step"] = static_cast<double>(stepsBytes) / kMeasuredSteps;
    state.counters["retained_blocks_per_step"] = static_cast<double>(stepsBlocks) / kMeasuredSteps;
    state.counters["top_level_values"] = target.TopLevelValues();
}

// StoreState with one parameter changed, on a history at the plug-in's limit.
void BM_StoreStateOneChange(benchmark::State& state) {
    const bool grouped = state.range(0) != 0;
    ReportRetainedMemory(state, grouped);
    CPluginState target(grouped);
    CIncrementalHistoryManager history(&target, kPluginMaxStates);
    for (int step = 0; step < kPluginMaxStates; ++step) {
        target.ChangeOneParameter();
        history.StoreState();
    }
    for (auto _ : state) {
        target.ChangeOneParameter();
        history.StoreState();
    }
    if (history.GetStatesCount() != kPluginMaxStates)
        state.SkipWithError("the history did not keep one state per step");
    state.SetLabel(grouped ? "grouped in objects of 40" : "flat");
}

// StoreState when nothing changed: the snapshot is written, compared and dropped.
void BM_StoreStateNoChange(benchmark::State& state) {
    const bool grouped = state.range(0) != 0;
    CPluginState target(grouped);
    CIncrementalHistoryManager history(&target, kPluginMaxStates);
    history.StoreState();
    for (auto _ : state)
        history.StoreState();
    if (history.GetStatesCount() != 1)
        state.SkipWithError("a step that changed nothing was kept");
    state.SetLabel(grouped ? "grouped in objects of 40" : "flat");
}

} // namespace

BENCHMARK(BM_StoreStateOneChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreStateNoChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
