// The composition of a curve with a surface: construction and stored form.
#include "Orvik/Math/BinaryFunctionComposition.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/TypedMember.h"

namespace Orvik::Math {

namespace {
// Holds a curve and a surface, each with a flag that says whether the composition owns it, and
// writes and reads both as typed members. The default constructor and DeSerialize name the same
// two library functions, identity and average.
int OwnershipOf(bool owned) {
    return owned ? Core::TOwnership<const IFunction>::kOwned : Core::TOwnership<const IFunction>::kNotOwned;
}
} // namespace

// The library functions are shared objects, so they are held without ownership.
CBinaryFunctionComposition::CBinaryFunctionComposition()
    : CBinaryFunctionComposition(&GetIdentityFunction(), &GetAverageFunction(), false) {}

// One flag covers both functions: the caller hands over both or keeps both alive.
CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction,
                                                       bool takeOwnership)
    : function(function, OwnershipOf(takeOwnership)), binaryFunction(binaryFunction, OwnershipOf(takeOwnership)) {}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const {
    // The result is kept and tested last, so the second member is written even when the first
    // fails.
    const bool functionWritten = WriteTypedMember(stream, "function", function.GetObject());
    return WriteTypedMember(stream, "binaryFunction", binaryFunction.GetObject()) && functionWritten;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream) {
    // Reads under the names Serialize writes, and likewise attempts both members before reporting
    // a failure of either.
    const bool functionRead = ReadHeldMember<IFunction>(stream, "function", function, GetIdentityFunction());
    return ReadHeldMember<IBinaryFunction>(stream, "binaryFunction", binaryFunction, GetAverageFunction()) &&
           functionRead;
}

} // namespace Orvik::Math
