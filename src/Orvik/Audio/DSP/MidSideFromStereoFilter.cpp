// The "Center" description of the mid/side adapters.
#include "Orvik/Audio/DSP/MidSideFromStereoFilter.h"

#include "Orvik/DataModel/Objects/ParamValueToText.h"

namespace Orvik::Audio::DSP {

// Builds one shared "Center" description on the first call and returns that same object
// afterwards; its range of -100 to 100, default 0, becomes c from -1 to 1 in the adapter.
const DataModel::Objects::CParamInfo& GetMidSideCenterInfo() {
    static const DataModel::Objects::CParamInfo center(DataModel::Objects::kParamTypeFloat, -100.0f, 100.0f, 0.0f,
                                                       "Center", "%", "Defines the Center of Mid/Side conversion",
                                                       new DataModel::Objects::CParamValueToText("%+.0f", "{value}"));
    return center;
}

} // namespace Orvik::Audio::DSP
