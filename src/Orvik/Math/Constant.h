// The plain constant: an IConstant that holds one number. Formulas make one for every number
// literal, and parametrized formulas change its value in place.
#pragma once

#include "Orvik/Math/ConstantObject.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// Stored as one float "value".
class CConstant : public TConstantObject<CConstant, IConstant> {
public:
    static constexpr const char* ClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

    explicit CConstant(float value = 0.0f) : TConstantObject(value) {}
    CConstant(const CConstant&) = default;

    float GetValue() const override { return m_value; }
};

} // namespace Orvik::Math
