// A linear gain in decibels as a function object, held within [mindB, maxdB]: what stored curves
// and composite cores use where 0, negative or undefined gains must still give a finite value.
#pragma once

#include "Orvik/Math/Function.h"

namespace Orvik::Audio::DSP::Algorithm {

// Stored as the floats "mindB" and "maxdB".
class CTodBFunction : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{999F366A-274C-4bd8-9E5A-B14A2865C500}";
    static constexpr float kDefaultMindB = -200.0f;
    static constexpr float kDefaultMaxdB = 200.0f;

    CTodBFunction() = default;
    CTodBFunction(const CTodBFunction&) = default;
    CTodBFunction& operator=(const CTodBFunction&) = default;

    // 20 log10(gain), or mindB when the gain is not above 0 (NaN included) or its level lies below
    // mindB; then at most maxdB, so maxdB wins when the limits cross.
    float GetValue(float gain) const override;
    Math::IFunction* Clone() const override { return new CTodBFunction(*this); }
    const char* GetTypeId() const override { return ClassId; }

    // Both values are attempted; true only when both were written (read).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    float GetMindB() const { return m_mindB; }
    void SetMindB(float mindB) { m_mindB = mindB; }
    float GetMaxdB() const { return m_maxdB; }
    void SetMaxdB(float maxdB) { m_maxdB = maxdB; }

private:
    float m_mindB = kDefaultMindB;
    float m_maxdB = kDefaultMaxdB;
};

} // namespace Orvik::Audio::DSP::Algorithm
