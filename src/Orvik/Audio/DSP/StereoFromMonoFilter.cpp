// The channels of the stereo adapters.
#include "Orvik/Audio/DSP/StereoFromMonoFilter.h"

#include "Orvik/Core/CharString.h"

namespace Orvik::Audio::DSP {

namespace {

// Channel k of the pair is named after the mono channel with the suffix of channel k.
template <class Channels> void NameChannels(Channels& channels, const char* monoName) {
    const char* suffixes[] = {kLeftSuffix, kRightSuffix};
    for (int k = 0; k < channels.GetItems().size; ++k) {
        Core::CCharString name(monoName);
        name.Append(suffixes[k], false);
        channels.GetItems().data[k].SetName(name.GetText());
    }
}

} // namespace

CProcessInfo MakeStereoProcessInfo(const IProcessInfo& mono) {
    constexpr int kChannels = 2;
    const auto& monoInputs = mono.GetInputsInfo();
    const auto& monoOutputs = mono.GetOutputsInfo();
    CProcessInfo stereo(monoInputs.GetCount() > 0 ? kChannels : 0, monoOutputs.GetCount() > 0 ? kChannels : 0);
    if (monoInputs.GetCount() > 0)
        NameChannels(stereo.GetInputs(), monoInputs.GetAt(0)->GetName());
    if (monoOutputs.GetCount() > 0)
        NameChannels(stereo.GetOutputs(), monoOutputs.GetAt(0)->GetName());
    return stereo;
}

} // namespace Orvik::Audio::DSP
