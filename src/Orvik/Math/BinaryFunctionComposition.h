// A curve applied to a surface: (x, y) -> function(binaryFunction(x, y)). Formulas build it for a
// one-variable call whose argument is a two-variable expression.
#pragma once

#include "Orvik/Core/OwnershipWithClone.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// Both members are never null.
class CBinaryFunctionComposition : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

    // The shared Identity applied to the shared Average, both borrowed.
    CBinaryFunctionComposition();
    // Both holders take the given non-null members with the same ownership.
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, bool takeOwnership);
    // The copy owns clones of both members.
    CBinaryFunctionComposition(const CBinaryFunctionComposition&) = default;

    float GetValue(float x, float y) const override {
        return function.GetObject()->GetValue(binaryFunction.GetObject()->GetValue(x, y));
    }
    IBinaryFunction* Clone() const override { return new CBinaryFunctionComposition(*this); }

    const char* GetTypeId() const override { return ClassId; }
    // "function", then "binaryFunction", each type-serialized; both writes are attempted.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Both reads are attempted; a member that was not read becomes its shared default, borrowed.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Core::TOwnershipWithClone<const IFunction> function;
    Core::TOwnershipWithClone<const IBinaryFunction> binaryFunction;
};

} // namespace Orvik::Math
