// The equalisers' factory preset lists: the "Flat" preset of a product's parameter defaults, and
// lists of stored-value presets written as tables of named rows.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include <memory>
#include <span>
#include <vector>

namespace PluginsFilters {

// One stored-value preset of `N` values, in parameter order.
template <int N> struct TPresetRow {
    const char* name;
    float values[N];
};

// A list holding only the "Flat" preset: the defaults of the parameters `info` describes.
std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets>
MakeFlatPresets(const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& info);

// Presets of type 0 with empty comments, one per row, in order.
template <int N>
std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets> MakeTablePresets(std::span<const TPresetRow<N>> rows) {
    std::vector<Orvik::Audio::DSP::CLegacyPreset> presets;
    presets.reserve(rows.size());
    for (const TPresetRow<N>& row : rows)
        presets.emplace_back(Orvik::Audio::DSP::CParamsValues(N, row.values), row.name);
    return std::make_unique<Orvik::Audio::DSP::CLegacyPresets>(static_cast<int>(presets.size()), presets.data());
}

} // namespace PluginsFilters
