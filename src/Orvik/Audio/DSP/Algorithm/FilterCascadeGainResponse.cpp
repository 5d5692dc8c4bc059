// The gain of a cascade of sections and its stored form.
#include "Orvik/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"

#include "Orvik/Serialization/VectorSerializer.h"

namespace Orvik::Audio::DSP::Algorithm {

namespace {
// Writing and reading share this prefix, so changing it makes sections stored earlier unfindable
// under their old names.
constexpr const char* kSectionPrefix = "filter";
} // namespace

float CFilterCascadeGainResponse::GetValue(float frequency) const {
    // The odd stage only seeds the product, so with no sections the result is its gain alone, or 1
    // when it is off.
    double gain = m_useOddStage ? static_cast<double>(m_oddFilter.GetValue(frequency)) : 1.0;
    for (int i = 0; i < m_biquads.size; ++i)
        gain *= static_cast<double>(m_biquads.data[i].GetValue(frequency));
    // Narrowing waits until here: gains of 1e-30, 1e-30 and 1e30 give 1e-30, where a float product
    // would already have dropped to 0.
    return static_cast<float>(gain);
}

bool CFilterCascadeGainResponse::Serialize(Serialization::IWriteDataStream& stream) const {
    const Serialization::TVectorSerializer<CSections> sections(m_biquads, kSectionPrefix);
    bool result = stream.WriteObject("biquads", sections);
    // The call stands left of && so that it still runs after an earlier failure.
    result = stream.WriteBool("useOddStage", m_useOddStage) && result;
    return stream.WriteObject("oddFilter", m_oddFilter) && result;
}

// Nothing is rolled back, so after false the curve may mix old and newly read values.
bool CFilterCascadeGainResponse::DeSerialize(const Serialization::IReadDataStream& stream) {
    Serialization::TDynamicVectorDeSerializer<CSections> sections(m_biquads, kSectionPrefix);
    bool result = stream.ReadObject("biquads", sections);
    result = stream.ReadBool("useOddStage", m_useOddStage) && result;
    return stream.ReadObject("oddFilter", m_oddFilter) && result;
}

} // namespace Orvik::Audio::DSP::Algorithm
