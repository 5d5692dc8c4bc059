// The filter chain: sub-filters in series, in place on the chain's output streams.
#include "Orvik/Audio/DSP/FilterChain.h"

#include "Orvik/Audio/DSP/AudioStreamOperations.h"
#include "Orvik/Audio/DSP/CompositeBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Orvik::Audio::DSP {

template <class Getter> int CFilterChain::SumOverFilters(Getter getter) const {
    std::int64_t sum = 0;
    for (int i = 0; i < GetFiltersCount(); ++i)
        if (const IFilter* filter = GetItem(i).GetFilter(); filter != nullptr)
            sum += getter(*filter);
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

int CFilterChain::GetTailSize() const {
    return SumOverFilters([](const IFilter& filter) { return filter.GetTailSize(); });
}

int CFilterChain::GetLatency() const {
    return SumOverFilters([](const IFilter& filter) { return filter.GetLatency(); });
}

const IParamsVariations* CFilterChain::PrepareVariations(CFilterItem& item, const IParamsVariations* variations,
                                                         bool emptyInput) {
    // A block without input hands on even an empty set of variations; a block with input only
    // one that holds some.
    if (variations == nullptr || (!emptyInput && variations->GetCount() <= 0))
        return nullptr;
    item.UpdateVariations(*variations, GetScratchVariations());
    return &GetScratchVariations();
}

void CFilterChain::Process(const CProcessData& data) {
    const int chainOutputs = GetProcessInfo().GetOutputsInfo().GetCount();
    bool signalTaken = false; // a sub-filter with outputs has written the chain's outputs
    for (int i = 0; i < GetFiltersCount(); ++i) {
        CFilterItem& item = GetWritableItem(i);
        IFilter* filter = item.GetFilter();
        if (filter == nullptr)
            continue;
        CProcessData stage = data;
        stage.paramsVariations = PrepareVariations(item, data.paramsVariations, false);
        if (signalTaken) {
            stage.inputs = data.outputs;
        } else {
            const int filterOutputs = filter->GetProcessInfo().GetOutputsInfo().GetCount();
            if (filterOutputs > 0 && filterOutputs < chainOutputs) {
                // The channels this sub-filter does not write pass through.
                if (data.inputs != nullptr && data.outputs != nullptr)
                    CopyStreams(*data.inputs, *data.outputs, data.samplesCount);
                stage.inputs = data.outputs;
            }
            signalTaken = filterOutputs > 0;
        }
        item.Process(stage);
    }
}

bool CFilterChain::ProcessEmptyInput(const CProcessData& data) {
    // Without input the chain's signal starts as silence. A listener that still rings writes no
    // output, and a stage with fewer outputs than the chain leaves channels alone, so without this
    // the stages after them would process whatever the output streams held before.
    SilenceOutputs(data.outputs);
    bool sound = false;
    int i = 0;
    for (; i < GetFiltersCount() && !sound; ++i) {
        CFilterItem& item = GetWritableItem(i);
        if (item.GetFilter() == nullptr)
            continue;
        CProcessData stage = data;
        stage.paramsVariations = PrepareVariations(item, data.paramsVariations, true);
        sound = item.ProcessEmptyInput(stage);
    }
    // The tail of the sub-filter that still sounded flows through the rest of the chain.
    if (data.outputs == nullptr)
        return sound;
    for (; i < GetFiltersCount(); ++i) {
        CFilterItem& item = GetWritableItem(i);
        if (item.GetFilter() == nullptr)
            continue;
        CProcessData stage = data;
        stage.inputs = data.outputs;
        stage.paramsVariations = PrepareVariations(item, data.paramsVariations, true);
        item.Process(stage);
    }
    return sound;
}

} // namespace Orvik::Audio::DSP
