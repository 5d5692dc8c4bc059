// The composition of a curve with a constant: construction and stored form.
#include "Orvik/Math/ConstantComposition.h"

#include "Orvik/Math/Constant.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/TypedMember.h"

namespace Orvik::Math {

// Builds, stores and restores a curve applied to a constant. The default constructor delegates to
// the owning one, so it must pass a clone: the shared Identity itself may never be deleted.
CConstantComposition::CConstantComposition()
    : CConstantComposition(GetIdentityFunction().Clone(), new CConstant(0.0f)) {}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant)
    : function(function, Core::TOwnership<const IFunction>::kOwned),
      constFunction(constant, Core::TOwnership<const IConstant>::kOwned) {}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const {
    // Kept in a local so that a failed first write cannot short-circuit the second.
    const bool functionWritten = WriteTypedMember(stream, "function", function.GetObject());
    return WriteTypedMember(stream, "constFunction", constFunction.GetObject()) && functionWritten;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream) {
    const bool functionRead = ReadHeldMember<IFunction>(stream, "function", function, GetIdentityFunction());
    bool constantRead = false;
    const IConstant* constant = ReadTypedMember<IConstant>(stream, "constFunction", constantRead);
    // The fallback is a fresh object because this holder owns what it gets; without a stored
    // constant the composition yields function(0).
    constFunction.SetObject(constant != nullptr ? constant : new CConstant(0.0f),
                            Core::TOwnership<const IConstant>::kOwned);
    // False can still leave a usable object, since both members are already set.
    return constantRead && functionRead;
}

} // namespace Orvik::Math
