// The gain of a cascade of recursive sections as a curve over Hz: the product of the gains of its
// second-order sections, times the gain of one first-order section when the order is odd.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Algorithm/MonoQuadFrequencyResponse.h"
#include "Orvik/Core/DynamicVector.h"

namespace Orvik::Audio::DSP::Algorithm {

// Every section is read at the same frequency, so the sections and the odd stage must share one
// sampling rate. Stored as the object "biquads" (the sections as "filterCount", "filter0",
// "filter1", ...), the bool "useOddStage" and the object "oddFilter".
class CFilterCascadeGainResponse : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}";
    using CSections = Core::TDynamicVector<CBiquadGain>;

    CFilterCascadeGainResponse() = default;
    CFilterCascadeGainResponse(const CFilterCascadeGainResponse&) = default;
    CFilterCascadeGainResponse& operator=(const CFilterCascadeGainResponse&) = default;

    // 1 (or the odd stage's gain when it is used) times the gain of every section, in double.
    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override { return new CFilterCascadeGainResponse(*this); }
    const char* GetTypeId() const override { return ClassId; }

    // Every value is attempted; true only when all were written (read). Reading sizes the
    // sections to the stored count.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The owner sizes and sets the sections and the odd stage directly.
    CSections& GetSections() { return m_biquads; }
    const CSections& GetSections() const { return m_biquads; }
    bool GetUseOddStage() const { return m_useOddStage; }
    void SetUseOddStage(bool use) { m_useOddStage = use; }
    CMonoQuadGain& GetOddFilter() { return m_oddFilter; }
    const CMonoQuadGain& GetOddFilter() const { return m_oddFilter; }

private:
    CSections m_biquads;
    bool m_useOddStage = false;
    CMonoQuadGain m_oddFilter;
};

} // namespace Orvik::Audio::DSP::Algorithm
