// The clamped gain-to-decibel conversion and its stored form.
#include "Orvik/Audio/DSP/Algorithm/TodBFunction.h"

#include "Orvik/Serialization/DataStream.h"

#include <cmath>

namespace Orvik::Audio::DSP::Algorithm {

float CTodBFunction::GetValue(float gain) const {
    float level = m_mindB;
    if (gain > 0.0f) {
        const float dB = 20.0f * std::log10(gain);
        // With the default limits a gain of 1e-12 gives -240 dB, so level stays at -200; a gain of
        // 0.5 gives about -6.02 and passes.
        if (!(dB < m_mindB))
            level = dB;
    }
    // An infinite gain ends here as maxdB.
    return level < m_maxdB ? level : m_maxdB;
}

bool CTodBFunction::Serialize(Serialization::IWriteDataStream& stream) const {
    const bool result = stream.WriteFloat("mindB", m_mindB);
    // The write stands left of && so that a failed first one cannot short-circuit it.
    return stream.WriteFloat("maxdB", m_maxdB) && result;
}

bool CTodBFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
    const bool result = stream.ReadFloat("mindB", m_mindB);
    // Nothing is rolled back on false, so one limit may already be replaced.
    return stream.ReadFloat("maxdB", m_maxdB) && result;
}

} // namespace Orvik::Audio::DSP::Algorithm
