// The shared descriptions of the ready-made filters.
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

// Builds the descriptions that the filters share: a single process description created on first
// call, and parameter collections made from plain tables.
const CProcessInfo& GetOneInOneOutProcessInfo() {
    static const CProcessInfo info(1, 1);
    return info;
}

// Item i comes from row i, so a table's row order sets the indices under which a filter reads its
// values.
CBaseCoreDSPFilter::CParamsInfo MakeFloatParamsInfo(std::span<const SFloatParamDescription> descriptions) {
    CBaseCoreDSPFilter::CParamsInfo collection(static_cast<int>(descriptions.size()));
    for (int i = 0; i < collection.GetCount(); ++i) {
        const SFloatParamDescription& d = descriptions[static_cast<std::size_t>(i)];
        collection.GetItems().data[i] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeFloat, d.min,
                                                                       d.max, d.defaultValue, d.name, d.unit, "");
    }
    return collection;
}

} // namespace Orvik::Audio::DSP::Filters
