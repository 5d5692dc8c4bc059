// Function proxies: their shared default targets and stored form.
#include "Orvik/Math/FunctionProxy.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/TypedMember.h"

namespace Orvik::Math {

// The identity is shared by all proxies in their initial state, so it is held as not owned and no
// proxy deletes it. Having a target from the start lets GetValue forward without a null test.
CFunctionProxy::CFunctionProxy() : function(&GetIdentityFunction(), Core::TOwnership<const IFunction>::kNotOwned) {}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const {
    return WriteTypedMember(stream, "value", function.GetObject());
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream) {
    return ReadHeldMember<IFunction>(stream, "value", function, GetIdentityFunction());
}

CBinaryFunctionProxy::CBinaryFunctionProxy()
    : function(&GetAverageFunction(), Core::TOwnership<const IBinaryFunction>::kNotOwned) {}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const {
    return WriteTypedMember(stream, "value", function.GetObject());
}

// The fallback is the same shared average the constructor installs, so a proxy whose target could
// not be read evaluates like a new one.
bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream) {
    return ReadHeldMember<IBinaryFunction>(stream, "value", function, GetAverageFunction());
}

} // namespace Orvik::Math
