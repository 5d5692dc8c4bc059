// The skin model's name resolution: exposure queries with and without wildcard patterns, and typed
// lookups in a dictionary of 10 000 ids named as skins name their objects. A skin without
// wildcards costs one hash lookup per name; patterns are scanned only after the hash missed.
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/SkinModelExposure.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

constexpr int kExactNames = 1000;
constexpr int kDictionaryIds = 10000;

// The names skins give their objects: numbered knobs, channel inputs, bands of an equaliser.
std::string SkinName(int index) {
    switch (index % 4) {
    case 0:
        return "param" + std::to_string(index);
    case 1:
        return "dsp.input" + std::to_string(index);
    case 2:
        return "knob" + std::to_string(index) + ".value";
    default:
        return "eq.band" + std::to_string(index) + ".gain";
    }
}

// kExactNames exact names and `patterns` wildcard patterns, none of which matches an exact name.
std::unique_ptr<SkinEngine::CSkinModelExposure> MakeExposure(int patterns) {
    auto exposure = std::make_unique<SkinEngine::CSkinModelExposure>();
    for (int index = 0; index < kExactNames; ++index)
        exposure->Expose(SkinName(index).c_str());
    for (int index = 0; index < patterns; ++index)
        exposure->Expose(("group" + std::to_string(index) + ".*").c_str());
    return exposure;
}

void BM_IsExposedExactHit(benchmark::State& state) {
    const auto exposure = MakeExposure(static_cast<int>(state.range(0)));
    const std::string name = SkinName(kExactNames / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(exposure->IsExposed(name.c_str()));
}
BENCHMARK(BM_IsExposedExactHit)->Arg(0)->Arg(10)->Arg(100);

// The last pattern in order matches: every pattern is tried.
void BM_IsExposedLastPatternHit(benchmark::State& state) {
    const int patterns = static_cast<int>(state.range(0));
    const auto exposure = MakeExposure(patterns);
    exposure->Expose("zz.*");
    for (auto _ : state)
        benchmark::DoNotOptimize(exposure->IsExposed("zz.input0.default"));
}
BENCHMARK(BM_IsExposedLastPatternHit)->Arg(0)->Arg(10)->Arg(100);

void BM_IsExposedMiss(benchmark::State& state) {
    const auto exposure = MakeExposure(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(exposure->IsExposed("dsp.output7.default"));
}
BENCHMARK(BM_IsExposedMiss)->Arg(0)->Arg(10)->Arg(100);

// The five queries the model reader makes per param.
void BM_GetParamExposure(benchmark::State& state) {
    const auto exposure = MakeExposure(static_cast<int>(state.range(0)));
    const std::string name = SkinName(kExactNames / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(exposure->GetParamExposure(name.c_str()));
}
BENCHMARK(BM_GetParamExposure)->Arg(0)->Arg(10)->Arg(100);

// A dictionary of 10 000 params registered as the skin model registers them; each iteration
// resolves every id once with the typed lookup, so the time per item is one lookup.
class CLookupFixture {
public:
    explicit CLookupFixture(std::string (*name)(int)) {
        for (int index = 0; index < kDictionaryIds; ++index) {
            m_ids.push_back(name(index));
            auto* object = new Runtime::CDynamicObject();
            SkinEngine::AddInterfaceOf<SkinEngine::IConstParam>(*object, &m_param);
            m_dictionary.AddObject(m_ids.back().c_str(), object, 1);
        }
    }

    void Run(benchmark::State& state) {
        for (auto _ : state) {
            for (const std::string& id : m_ids)
                benchmark::DoNotOptimize(m_dictionary.FindReadOnlyParam(id.c_str()));
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDictionaryIds);
    }

private:
    DataModel::Objects::CCaptureParam m_param;
    SkinEngine::CDynamicObjectsDictionary m_dictionary;
    std::vector<std::string> m_ids;
};

void BM_FindReadOnlyParamSkinNames(benchmark::State& state) { CLookupFixture(&SkinName).Run(state); }
BENCHMARK(BM_FindReadOnlyParamSkinNames);

// Only "param0" .. "param9999": the framework's text hash gives these 1 595 distinct values.
std::string NumberedName(int index) { return "param" + std::to_string(index); }
void BM_FindReadOnlyParamNumberedNames(benchmark::State& state) { CLookupFixture(&NumberedName).Run(state); }
BENCHMARK(BM_FindReadOnlyParamNumberedNames);

} // namespace
