// What the sibling equaliser cores share about the framework filters inside them and the blocks
// they hand on: reaching a sub-filter's skip hook, and the variations a block really carries.
#pragma once

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"

namespace PluginsFilters {

// Tells a core sub-filter that `samplesCount` samples were skipped (its protected hook).
void SkipSubFilterSamples(Orvik::Audio::DSP::CBaseCoreDSPFilter& filter, int samplesCount);

// The count of the block's variations when every one of them holds at least `paramsCount`
// values; 0 otherwise, so that a short entry makes the block one without variations.
int CountUsableVariations(const Orvik::Audio::DSP::IParamsVariations* variations, int paramsCount);

} // namespace PluginsFilters
