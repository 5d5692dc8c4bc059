// The plain constant: an IConstant that holds one number. Formulas make one for every number
// literal, and parametrized formulas change its value in place.
#pragma once

#include "Orvik/Math/Function.h"

namespace Orvik::Math {

class CConstant : public IConstant {
public:
    static constexpr const char* ClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

    explicit CConstant(float value = 0.0f) : m_value(value) {}
    CConstant(const CConstant&) = default;

    float GetValue() const override { return m_value; }
    IConstant* Clone() const override { return new CConstant(*this); }
    void SetValue(float value) { m_value = value; }

    const char* GetTypeId() const override { return ClassId; }
    // One float "value".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // On a failed read the value is whatever the stream left (unchanged for the framework's stores).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_value;
};

} // namespace Orvik::Math
