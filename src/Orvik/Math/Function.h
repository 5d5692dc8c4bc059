// The three interfaces of every mathematical object of the framework: curves y = f(x), surfaces
// z = f(x, y) and constants. All are run-time typed, so stored data re-creates them by class GUID.
#pragma once

#include "Orvik/Serialization/Serializable.h"

namespace Orvik::Math {

// A real function of one variable: data-model and response curves, spectra, filter responses,
// lookup tables and the curves that formulas compile to. GetValue has no side effects, so one
// object may be evaluated from several threads while nobody changes it.
class IFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

    virtual float GetValue(float x) const = 0;
    // A new heap copy of the same class and state, owned by the caller.
    virtual IFunction* Clone() const = 0;
};

// A real function of two variables, the framework's surface type.
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

    virtual float GetValue(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
};

// A value without a variable: a formula that uses none.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    virtual float GetValue() const = 0;
    virtual IConstant* Clone() const = 0;
};

} // namespace Orvik::Math
