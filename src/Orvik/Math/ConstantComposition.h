// A curve applied to a constant: () -> function(constFunction()). Formulas build it for a
// one-variable call whose argument is a constant expression.
#pragma once

#include "Orvik/Core/OwnershipWithClone.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// Both members are never null.
class CConstantComposition : public virtual IConstant {
public:
    static constexpr const char* ClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

    // A clone of the shared Identity applied to a constant 0, both owned.
    CConstantComposition();
    // Takes ownership of both non-null members.
    CConstantComposition(const IFunction* function, const IConstant* constant);
    // The copy owns clones of both members.
    CConstantComposition(const CConstantComposition&) = default;

    float GetValue() const override { return function.GetObject()->GetValue(constFunction.GetObject()->GetValue()); }
    IConstant* Clone() const override { return new CConstantComposition(*this); }

    const char* GetTypeId() const override { return ClassId; }
    // "function", then "constFunction", each type-serialized; both writes are attempted.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Both reads are attempted. A function not read becomes the shared Identity, borrowed; a
    // constant not read becomes a new constant 0, owned.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Core::TOwnershipWithClone<const IFunction> function;
    Core::TOwnershipWithClone<const IConstant> constFunction;
};

} // namespace Orvik::Math
