// Placeholders that forward every evaluation to the function they hold. A parametrized formula
// puts one wherever a named function parameter occurs and plugs the real function in later.
#pragma once

#include "Orvik/Core/OwnershipWithClone.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// Starts holding the shared identity, borrowed. Users retarget it through `function.SetObject`,
// which deletes the previous target only when it was owned; the target is never null.
class CFunctionProxy : public virtual IFunction {
public:
    static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";

    CFunctionProxy();
    // The copy holds and owns a clone of the target.
    CFunctionProxy(const CFunctionProxy&) = default;

    float GetValue(float x) const override { return function.GetObject()->GetValue(x); }
    IFunction* Clone() const override { return new CFunctionProxy(*this); }

    const char* GetTypeId() const override { return ClassId; }
    // The target as the type-serialized object "value".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Holds the stored target, owned; when none was read (missing, unknown class, rejected content
    // or stored as null) holds the shared identity again. The result is the read's.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Core::TOwnershipWithClone<const IFunction> function;
};

// The same for surfaces; its default target is the shared Average.
class CBinaryFunctionProxy : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";

    CBinaryFunctionProxy();
    CBinaryFunctionProxy(const CBinaryFunctionProxy&) = default;

    float GetValue(float x, float y) const override { return function.GetObject()->GetValue(x, y); }
    IBinaryFunction* Clone() const override { return new CBinaryFunctionProxy(*this); }

    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Core::TOwnershipWithClone<const IBinaryFunction> function;
};

} // namespace Orvik::Math
