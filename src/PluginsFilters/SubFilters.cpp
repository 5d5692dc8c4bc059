// The sibling cores' access to their sub-filters' skip hook and the check of a block's variations.
#include "PluginsFilters/SubFilters.h"

namespace PluginsFilters {

namespace {

// Reaches the hook the framework keeps protected for cores.
class CSkipAccess : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    static void Skip(Orvik::Audio::DSP::CBaseCoreDSPFilter& filter, int samplesCount) {
        (filter.*(&CSkipAccess::SkipSamples))(samplesCount);
    }
};

} // namespace

void SkipSubFilterSamples(Orvik::Audio::DSP::CBaseCoreDSPFilter& filter, int samplesCount) {
    CSkipAccess::Skip(filter, samplesCount);
}

int CountUsableVariations(const Orvik::Audio::DSP::IParamsVariations* variations, int paramsCount) {
    const int count = variations != nullptr ? variations->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Orvik::Containers::IConstValueVector<float>* values = variations->Get(i);
        if (values == nullptr || values->GetCount() < paramsCount)
            return 0;
    }
    return count;
}

} // namespace PluginsFilters
