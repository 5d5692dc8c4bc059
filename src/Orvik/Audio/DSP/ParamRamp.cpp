// One parameter's per-sample ramp inside a block.
#include "Orvik/Audio/DSP/ParamRamp.h"

#include <algorithm>

namespace Orvik::Audio::DSP {

namespace {

// Entry `index` of variation `variation` when the block carries it, else 0.
float EntryOf(const IParamsVariations& variations, int count, int variation, int index) {
    if (variation >= count)
        return 0.0f;
    const Containers::IConstValueVector<float>* values = variations.Get(variation);
    return values != nullptr ? values->GetValue(index) : 0.0f;
}

} // namespace

void CParamRamp::Start(const IParamsVariations& variations, int index) {
    const int count = std::min(variations.GetCount(), CParamsVariations::kVariationsCount);
    if (count >= 1)
        m_value = EntryOf(variations, count, 0, index);
    m_increment = EntryOf(variations, count, 1, index);
    m_secondIncrement = EntryOf(variations, count, 2, index);
}

} // namespace Orvik::Audio::DSP
