// The multiband mixer's chain: its stages, exposed parameters, outputs and curves.
#include "PluginsFilters/StereoDovrinMixer.h"

#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"

namespace PluginsFilters {

namespace {

const Orvik::DataModel::Objects::CProductInfo& MixerProductInfo() {
    static const Orvik::DataModel::Objects::CProductInfo info("Dovrin Mixer", "1.0", kDovrinCopyright,
                                                              "Spectrum Shaper");
    return info;
}

// The master "Spread" can only narrow the image: from unchanged at 0 to mono at -100 %.
const Orvik::DataModel::Objects::CParamInfo& MasterSpreadInfo() {
    static const Orvik::DataModel::Objects::CParamInfo info(Orvik::DataModel::Objects::kParamTypeFloat, -100.0f, 0.0f,
                                                            0.0f, "Spread", "%", "");
    return info;
}

// These index the analyzer's own curves, not those of the finished chain, where the core's curves
// come first.
constexpr int kInstantLeftCurve = 0;
constexpr int kInstantRightCurve = 2;

} // namespace

CStereoDovrinMixer::CStereoDovrinMixer() { SetUp(); }

// The chain base is built empty instead of copied, because its stages must be this object's
// members and not those of `other`. SetUp then registers them as for a new mixer.
CStereoDovrinMixer::CStereoDovrinMixer(const CStereoDovrinMixer& other)
    : Orvik::Audio::DSP::IFilter(), CFilterChain(), m_core(other.m_core), m_analyzer(other.m_analyzer) {
    m_master.TakeSettings(other.m_master);
    SetUp();
}

// The order of these calls is the product's numbering: the core's parameters, then the three of
// the master, then "Analysis". Moving a call shifts the index of whatever follows it, for
// parameters, outputs and curves alike.
void CStereoDovrinMixer::SetUp() {
    SetProductInfo(MixerProductInfo());
    AddFilter(&m_core);
    AddAllInputParams();
    AddAllOutputParams();
    AddAllOutputCurves();
    AddFilter(&m_master);
    AddInputParam(CStereoMixerChannel::kGain);
    // The replacement description narrows the channel's own range of -100 to 100. "Pan" is not
    // exposed at all.
    AddInputParam(CStereoMixerChannel::kSpread, &MasterSpreadInfo());
    AddInputParam(CStereoMixerChannel::kResetMax);
    AddAllOutputParams();
    AddFilter(&m_analyzer);
    AddSwitchParam("Analysis");
    AddOutputCurve(kInstantLeftCurve);
    AddOutputCurve(kInstantRightCurve);
}

} // namespace PluginsFilters
