// Constant curves and surfaces: an IFunction that ignores x and an IBinaryFunction that ignores
// x and y. Formulas turn number literals into them; parametrized formulas set their values later.
#pragma once

#include "Orvik/Math/ConstantObject.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// Stored as one float "value".
class CConstantFunction : public TConstantObject<CConstantFunction, IFunction> {
public:
    static constexpr const char* ClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

    explicit CConstantFunction(float value = 0.0f) : TConstantObject(value) {}
    CConstantFunction(const CConstantFunction&) = default;

    float GetValue(float) const override { return m_value; }
};

class CConstantBinaryFunction : public TConstantObject<CConstantBinaryFunction, IBinaryFunction> {
public:
    static constexpr const char* ClassId = "{D21815E0-885C-4996-B493-90E08E953055}";

    explicit CConstantBinaryFunction(float value = 0.0f) : TConstantObject(value) {}
    CConstantBinaryFunction(const CConstantBinaryFunction&) = default;

    float GetValue(float, float) const override { return m_value; }
};

} // namespace Orvik::Math
