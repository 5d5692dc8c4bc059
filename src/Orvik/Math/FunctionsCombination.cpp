// Combinations: their defaults and stored form.
#include "Orvik/Math/FunctionsCombination.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/TypedMember.h"

namespace Orvik::Math {

template <class T> bool TNFunctionsCombination<T>::Serialize(Serialization::IWriteDataStream& stream) const {
    // Each later write stands to the left of its &&, so a failed earlier write cannot
    // short-circuit it.
    bool result = WriteTypedMember(stream, "func1", func1);
    result = WriteTypedMember(stream, "func2", func2) && result;
    return WriteTypedMember(stream, "combineFunction", combineFunction) && result;
}

template <class T> bool TNFunctionsCombination<T>::DeSerialize(const Serialization::IReadDataStream& stream) {
    // Must run while the flag still describes the old members: with the flag already 1, borrowed
    // ones would be deleted too.
    ReleaseMembers();
    // From here on the combination owns whatever it holds, so nothing leaks if a later step throws.
    func1 = func2 = nullptr;
    // ReleaseMembers leaves borrowed pointers in place, so they are cleared before the flag claims
    // ownership.
    combineFunction = nullptr;
    ownsFunctions = 1;

    bool firstRead = false, secondRead = false, combineRead = false;
    const T* first = ReadTypedMember<T>(stream, "func1", firstRead);
    // The pointer alone selects the default and the flags alone form the result, so even a false
    // return leaves three usable members.
    func1 = first != nullptr ? first : CreateDefaultFunction();
    const T* second = ReadTypedMember<T>(stream, "func2", secondRead);
    func2 = second != nullptr ? second : CreateDefaultFunction();
    const IBinaryFunction* combine = ReadTypedMember<IBinaryFunction>(stream, "combineFunction", combineRead);
    // Cloned because the destructor will delete it, which must not happen to the shared instance.
    combineFunction = combine != nullptr ? combine : GetAverageFunction().Clone();
    return firstRead && secondRead && combineRead;
}

// The two bodies above are visible only in this source file, so another operand kind needs its own
// line here.
template class TNFunctionsCombination<IFunction>;
template class TNFunctionsCombination<IBinaryFunction>;
template class TNFunctionsCombination<IConstant>;

CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination(&GetIdentityFunction(), &GetIdentityFunction(), &GetAverageFunction(), false) {}

IFunction* CFunctionsCombination::CreateDefaultFunction() const { return GetIdentityFunction().Clone(); }

// For example, (2, 6) gives 4 from both operands, and their average is 4 again.
CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination(&GetAverageFunction(), &GetAverageFunction(), &GetAverageFunction(), false) {}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const { return GetAverageFunction().Clone(); }

// One flag covers all three members, so the new constants force an owned Average as well.
CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination(new CConstant(0.0f), new CConstant(0.0f), GetAverageFunction().Clone(), true) {}

IConstant* CConstantsCombination::CreateDefaultFunction() const { return new CConstant(0.0f); }

} // namespace Orvik::Math
