// The multiband mixer product: a chain of the multiband mixer core, a master mixer channel and a
// spectrum analyzer that "Analysis" switches in and out.
#pragma once

#include "Orvik/Audio/DSP/FilterChain.h"
#include "Orvik/Audio/DSP/Filters/SpectrumAnalyzer.h"
#include "PluginsFilters/DovrinMixerCore.h"
#include "PluginsFilters/StereoMixerChannel.h"

namespace PluginsFilters {

// Parameters: the core's (band count, then per band its switches, channel, crossover frequency
// and order), the master "Gain", "Spread" (-100 % mono to 0 % unchanged) and "Reset Max", and
// "Analysis". Output values: the core's, then the master's six. Curves: the core's, then the
// analyzer's instant spectra of the left and right channel.
class CStereoDovrinMixer : public Orvik::Audio::DSP::CFilterChain, public virtual Orvik::Audio::DSP::IFilter {
public:
    // A first mixer: a first core, a new master channel and analyzer.
    CStereoDovrinMixer();
    // The core and the analyzer copied from the source's; the master channel new (fresh meters,
    // reset state and curves), carrying on at the source's rate and settings.
    CStereoDovrinMixer(const CStereoDovrinMixer& other);
    CStereoDovrinMixer& operator=(const CStereoDovrinMixer&) = delete;
    ~CStereoDovrinMixer() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CStereoDovrinMixer(*this); }

    CDovrinMixerCore& GetCore() { return m_core; }
    const CDovrinMixerCore& GetCore() const { return m_core; }
    const CStereoMixerChannel& GetMaster() const { return m_master; }
    const Orvik::Audio::DSP::Filters::CSpectrumAnalyzer& GetAnalyzer() const { return m_analyzer; }

private:
    void SetUp();

    // Stages of the chain, which refers to them without owning them; destroyed before it.
    CDovrinMixerCore m_core;
    CStereoMixerChannel m_master;
    Orvik::Audio::DSP::Filters::CSpectrumAnalyzer m_analyzer;
};

} // namespace PluginsFilters
