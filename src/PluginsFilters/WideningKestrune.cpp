// The mid/side three-band equaliser: product description and its factory presets.
#include "PluginsFilters/WideningKestrune.h"

#include "PluginsFilters/PresetTables.h"
#include "PluginsFilters/SondrelMultiInfo.h"

namespace PluginsFilters {

namespace {

// With six parameters per equaliser this is 1 + 2 * 6 = 13, the length of each row below. Values
// are matched by position: index 0 is the centre, 1 to 6 the mid side, 7 to 12 the side channel,
// so "Mono Only" puts its -40 at index 7, the side Gain. Adding or reordering equaliser parameters
// means reworking every row.
constexpr int kWideningKestruneParamsCount = 1 + 2 * kKestruneParamsCount;

// "Center" (in percent, stored as the presets were made), then the mid equaliser's Gain,
// Frequency, Bandwidth, Low, Mid, High, then the side equaliser's six.
constexpr TPresetRow<kWideningKestruneParamsCount> kWideningKestrunePresets[] = {
    {"Bass Removal", {0, 0, 200, 0.01f, -40, 0, 0, 0, 500, 1, 0, 0, 0}},
    {"Bass Removal 2", {0, -40, 280, 1.56f, -40, 40, 36, 0, 500, 1, 0, 0, 0}},
    {"Center Bass", {0, 0, 200, 1, 8, 0, 0, -40, 200, 1, -40, 40, 40}},
    {"Cymbals Stereo Boost", {0, 0, 200, 0.46f, 0, 0, 0, 0, 500, 1, 0, 0, 13}},
    {"Drums Stereo Enhancement", {0, 0, 1226, 2.06f, 4, 0, 0, 0, 500, 1, 0, 0, 10}},
    {"Female Vocal Remover", {0, -40, 1226, 2.06f, 38, -40, 40, 0, 500, 1, 0, 0, 0}},
    {"Center Guitar Remover", {0, -40, 977, 0.96f, 40, -40, 40, 0, 500, 1, 0, 0, 0}},
    {"Mid Enlarge", {0, 0, 587, 0.11f, 0, -40, 0, 0, 500, 5, 0, 7, 0}},
    {"Mono Bass Guitar to Stereo", {0.24f, 0, 500, 1, 0, 0, 0, 0, 500, 1, -40, 23, 7}},
    {"Widen Mono Guitar", {0.2f, 0, 500, 1, 7, -23, 7, 0, 500, 1, 0, 0, 0}},
    {"Mono Only", {0, 0, 500, 1, 0, 0, 0, -40, 500, 1, 0, 0, 0}},
    {"Stereo Only", {0, -40, 500, 1, 0, 0, 0, 0, 500, 1, 0, 0, 0}},
    {"Snare Drum Boost", {0, 0, 492, 0.46f, 0, 11, 0, 0, 500, 1, 0, 0, 0}},
    {"Snare Drum High Boost", {0, 0, 1226, 0.46f, 0, 11, 0, 0, 500, 1, 0, 0, 0}},
};

} // namespace

CWideningKestrune::CWideningKestrune() : TMidSideFromStereoFilter(CStereoKestrune(), "(Mid)", "(Side)", false) {}

// IFilter is a virtual base, so this most derived class has to initialise it itself; without
// IFilter(other) a clone would get a default-constructed one instead of a copy.
CWideningKestrune::CWideningKestrune(const CWideningKestrune& other)
    : IFilter(other), TMidSideFromStereoFilter(other) {}

const Orvik::DataModel::Objects::IConstProductInfo& CWideningKestrune::GetProductInfo() const {
    // Built on the first call and shared by all instances, so the returned reference stays valid
    // after the filter that gave it is destroyed.
    static const Orvik::DataModel::Objects::CProductInfo info("Widening Kestrune", "1", kQuendraCopyright,
                                                              "Mid/Side 3 bands equalizer");
    return info;
}

const Orvik::Audio::DSP::ILegacyPresets& CWideningKestrune::GetLegacyPresets() const {
    // The table is turned into presets once, on the first call; no constructor has to build them,
    // and clones return the same object.
    static const std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets> presets =
        MakeTablePresets<kWideningKestruneParamsCount>(kWideningKestrunePresets);
    return *presets;
}

} // namespace PluginsFilters
