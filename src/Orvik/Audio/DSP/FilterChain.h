// A filter chain: an aggregate filter whose sub-filters run one after the other on the same block,
// in place on the chain's outputs. Sub-filters without outputs listen without changing the signal.
#pragma once

#include "Orvik/Audio/DSP/AggregateFilter.h"

namespace Orvik::Audio::DSP {

// Each sub-filter with a switch runs behind its bypass manager, so that switching it off lets its
// input pass after a cross-fade.
class CFilterChain : public CAggregateFilter, public virtual IFilter {
public:
    CFilterChain() = default;
    // The sub-filters are cloned and owned by the copy.
    CFilterChain(const CFilterChain& other) = default;
    CFilterChain& operator=(const CFilterChain&) = delete;
    ~CFilterChain() override = default;

    IFilter* Clone() const override { return new CFilterChain(*this); }
    // The sums over the sub-filters, stopping at the largest int instead of overflowing.
    int GetTailSize() const override;
    int GetLatency() const override;
    // The first sub-filter that writes outputs reads the chain's inputs (when it writes fewer
    // channels than the chain has, the inputs are first copied to the outputs so that the others
    // pass through); every later one reads the outputs. Listeners before it read the inputs.
    void Process(const CProcessData& data) override;
    // The outputs start silent; sub-filters take their empty-input path until one still produces
    // sound; from the next one on, the tail flows through the rest of the chain in place. True
    // when one produced sound.
    bool ProcessEmptyInput(const CProcessData& data) override;

private:
    // The sub-filter's slice of the block's variations, or null when the block has none to hand on.
    const IParamsVariations* PrepareVariations(CFilterItem& item, const IParamsVariations* variations, bool emptyInput);
    template <class Getter> int SumOverFilters(Getter getter) const;
};

} // namespace Orvik::Audio::DSP
