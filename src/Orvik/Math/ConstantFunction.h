// Constant curves and surfaces: an IFunction that ignores x and an IBinaryFunction that ignores
// x and y. Formulas turn number literals into them; parametrized formulas set their values later.
#pragma once

#include "Orvik/Math/Function.h"

namespace Orvik::Math {

class CConstantFunction : public virtual IFunction {
public:
    static constexpr const char* ClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

    explicit CConstantFunction(float value = 0.0f) : m_value(value) {}
    CConstantFunction(const CConstantFunction&) = default;

    float GetValue(float) const override { return m_value; }
    IFunction* Clone() const override { return new CConstantFunction(*this); }
    void SetValue(float value) { m_value = value; }

    const char* GetTypeId() const override { return ClassId; }
    // One float "value"; a failed read leaves the value unchanged.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_value;
};

class CConstantBinaryFunction : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{D21815E0-885C-4996-B493-90E08E953055}";

    explicit CConstantBinaryFunction(float value = 0.0f) : m_value(value) {}
    CConstantBinaryFunction(const CConstantBinaryFunction&) = default;

    float GetValue(float, float) const override { return m_value; }
    IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(*this); }
    void SetValue(float value) { m_value = value; }

    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_value;
};

} // namespace Orvik::Math
