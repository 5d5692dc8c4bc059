// The "Flat" preset list of an equaliser product.
#include "PluginsFilters/PresetTables.h"

namespace PluginsFilters {

// Builds a one-entry preset list by reading each described parameter's default, in index order,
// into one value set named "Flat".
std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets>
MakeFlatPresets(const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& info) {
    Orvik::Audio::DSP::CParamsValues defaults(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        defaults.SetValue(i, info.GetAt(i)->GetDefault());
    const Orvik::Audio::DSP::CLegacyPreset flat(defaults, "Flat");
    // The address of a single object serves as an array of length 1.
    return std::make_unique<Orvik::Audio::DSP::CLegacyPresets>(1, &flat);
}

} // namespace PluginsFilters
