// The math library's registration table. Each row registers one (class, interface) pair while
// the module loads; the flags are exported, one per pair. To register a new class, add its rows.
#include "Orvik/Math/MathStaticRegistrations.h"

#include "Orvik/Math/BinaryFunctionComposition.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/ConstantComposition.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/FunctionProxy.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/SweptCurvesFunction.h"
#include "Orvik/Math/SweptValues.h"

namespace Orvik::Math {

namespace {

// Builds the math library's table of (class, interface) registrations and exposes it as a
// read-only view. Row turns a pair of types into one table entry, the array collects the entries
// in source order, and GetStaticRegistrations hands out the whole array. Each class takes two
// entries, first paired with itself and then with the interface it is used through: IFunction,
// IBinaryFunction or IConstant. Every template instantiation is a class of its own, so
// TLUTFunction<CNearestLookupTable> and TLUTFunction<CLinearLookupTable> need separate pairs of
// entries, and a new instantiation is not covered by those already there.
template <class Class, class Interface> constexpr Runtime::SStaticRegistration Row() {
    // The concrete class goes first and the interface second, and the order matters:
    // Row<CConstant, IConstant>() registers CConstant under IConstant, and swapping the two would
    // ask for a registration of the interface itself. The interface must also fit the class rather
    // than the formula inside it: TBinaryFunction<FunctionsLibrary::Product> is paired with
    // IBinaryFunction, while TFunctionsOperation<FunctionsLibrary::Product> is paired with
    // IFunction, though both use the same library function.
    return Runtime::StaticRegistrationOf<Class, Interface>();
}

// clang-format off
const Runtime::SStaticRegistration kRegistrations[] = {
    Row<TFunction<FunctionsLibrary::Identity>, TFunction<FunctionsLibrary::Identity>>(), Row<TFunction<FunctionsLibrary::Identity>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Negate>, TFunction<FunctionsLibrary::Negate>>(), Row<TFunction<FunctionsLibrary::Negate>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Square>, TFunction<FunctionsLibrary::Square>>(), Row<TFunction<FunctionsLibrary::Square>, IFunction>(),
    Row<TFunction<FunctionsLibrary::SquareRoot>, TFunction<FunctionsLibrary::SquareRoot>>(), Row<TFunction<FunctionsLibrary::SquareRoot>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Exp>, TFunction<FunctionsLibrary::Exp>>(), Row<TFunction<FunctionsLibrary::Exp>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Log>, TFunction<FunctionsLibrary::Log>>(), Row<TFunction<FunctionsLibrary::Log>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormExp>, TFunction<FunctionsLibrary::NormExp>>(), Row<TFunction<FunctionsLibrary::NormExp>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormLog>, TFunction<FunctionsLibrary::NormLog>>(), Row<TFunction<FunctionsLibrary::NormLog>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormExp1>, TFunction<FunctionsLibrary::NormExp1>>(), Row<TFunction<FunctionsLibrary::NormExp1>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormLog1>, TFunction<FunctionsLibrary::NormLog1>>(), Row<TFunction<FunctionsLibrary::NormLog1>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormExp2>, TFunction<FunctionsLibrary::NormExp2>>(), Row<TFunction<FunctionsLibrary::NormExp2>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormLog2>, TFunction<FunctionsLibrary::NormLog2>>(), Row<TFunction<FunctionsLibrary::NormLog2>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormExp3>, TFunction<FunctionsLibrary::NormExp3>>(), Row<TFunction<FunctionsLibrary::NormExp3>, IFunction>(),
    Row<TFunction<FunctionsLibrary::NormLog3>, TFunction<FunctionsLibrary::NormLog3>>(), Row<TFunction<FunctionsLibrary::NormLog3>, IFunction>(),
    Row<TFunction<FunctionsLibrary::TodB>, TFunction<FunctionsLibrary::TodB>>(), Row<TFunction<FunctionsLibrary::TodB>, IFunction>(),
    Row<TFunction<FunctionsLibrary::FromdB>, TFunction<FunctionsLibrary::FromdB>>(), Row<TFunction<FunctionsLibrary::FromdB>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Not>, TFunction<FunctionsLibrary::Not>>(), Row<TFunction<FunctionsLibrary::Not>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Cos>, TFunction<FunctionsLibrary::Cos>>(), Row<TFunction<FunctionsLibrary::Cos>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Sin>, TFunction<FunctionsLibrary::Sin>>(), Row<TFunction<FunctionsLibrary::Sin>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Tan>, TFunction<FunctionsLibrary::Tan>>(), Row<TFunction<FunctionsLibrary::Tan>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Cosh>, TFunction<FunctionsLibrary::Cosh>>(), Row<TFunction<FunctionsLibrary::Cosh>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Sinh>, TFunction<FunctionsLibrary::Sinh>>(), Row<TFunction<FunctionsLibrary::Sinh>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Tanh>, TFunction<FunctionsLibrary::Tanh>>(), Row<TFunction<FunctionsLibrary::Tanh>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Floor>, TFunction<FunctionsLibrary::Floor>>(), Row<TFunction<FunctionsLibrary::Floor>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Ceil>, TFunction<FunctionsLibrary::Ceil>>(), Row<TFunction<FunctionsLibrary::Ceil>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Round>, TFunction<FunctionsLibrary::Round>>(), Row<TFunction<FunctionsLibrary::Round>, IFunction>(),
    Row<TFunction<FunctionsLibrary::Abs>, TFunction<FunctionsLibrary::Abs>>(), Row<TFunction<FunctionsLibrary::Abs>, IFunction>(),
    Row<CFunctionsCombination, CFunctionsCombination>(), Row<CFunctionsCombination, IFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Average>, TBinaryFunction<FunctionsLibrary::Average>>(), Row<TBinaryFunction<FunctionsLibrary::Average>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Max>, TBinaryFunction<FunctionsLibrary::Max>>(), Row<TBinaryFunction<FunctionsLibrary::Max>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Min>, TBinaryFunction<FunctionsLibrary::Min>>(), Row<TBinaryFunction<FunctionsLibrary::Min>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Sum>, TBinaryFunction<FunctionsLibrary::Sum>>(), Row<TBinaryFunction<FunctionsLibrary::Sum>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Difference>, TBinaryFunction<FunctionsLibrary::Difference>>(), Row<TBinaryFunction<FunctionsLibrary::Difference>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Product>, TBinaryFunction<FunctionsLibrary::Product>>(), Row<TBinaryFunction<FunctionsLibrary::Product>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Power>, TBinaryFunction<FunctionsLibrary::Power>>(), Row<TBinaryFunction<FunctionsLibrary::Power>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Division>, TBinaryFunction<FunctionsLibrary::Division>>(), Row<TBinaryFunction<FunctionsLibrary::Division>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Module>, TBinaryFunction<FunctionsLibrary::Module>>(), Row<TBinaryFunction<FunctionsLibrary::Module>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Distance>, TBinaryFunction<FunctionsLibrary::Distance>>(), Row<TBinaryFunction<FunctionsLibrary::Distance>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Equality>, TBinaryFunction<FunctionsLibrary::Equality>>(), Row<TBinaryFunction<FunctionsLibrary::Equality>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::NotEqual>, TBinaryFunction<FunctionsLibrary::NotEqual>>(), Row<TBinaryFunction<FunctionsLibrary::NotEqual>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::LowerThan>, TBinaryFunction<FunctionsLibrary::LowerThan>>(), Row<TBinaryFunction<FunctionsLibrary::LowerThan>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::LowerThanEqual>, TBinaryFunction<FunctionsLibrary::LowerThanEqual>>(), Row<TBinaryFunction<FunctionsLibrary::LowerThanEqual>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::GreaterThan>, TBinaryFunction<FunctionsLibrary::GreaterThan>>(), Row<TBinaryFunction<FunctionsLibrary::GreaterThan>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::GreaterThanEqual>, TBinaryFunction<FunctionsLibrary::GreaterThanEqual>>(), Row<TBinaryFunction<FunctionsLibrary::GreaterThanEqual>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::And>, TBinaryFunction<FunctionsLibrary::And>>(), Row<TBinaryFunction<FunctionsLibrary::And>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Or>, TBinaryFunction<FunctionsLibrary::Or>>(), Row<TBinaryFunction<FunctionsLibrary::Or>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::X>, TBinaryFunction<FunctionsLibrary::X>>(), Row<TBinaryFunction<FunctionsLibrary::X>, IBinaryFunction>(),
    Row<TBinaryFunction<FunctionsLibrary::Y>, TBinaryFunction<FunctionsLibrary::Y>>(), Row<TBinaryFunction<FunctionsLibrary::Y>, IBinaryFunction>(),
    Row<TLUTFunction<CNearestLookupTable>, TLUTFunction<CNearestLookupTable>>(), Row<TLUTFunction<CNearestLookupTable>, IFunction>(),
    Row<TLUTFunction<CLinearLookupTable>, TLUTFunction<CLinearLookupTable>>(), Row<TLUTFunction<CLinearLookupTable>, IFunction>(),
    Row<TLUTFunction<CSplineLookupTable>, TLUTFunction<CSplineLookupTable>>(), Row<TLUTFunction<CSplineLookupTable>, IFunction>(),
    Row<TCircularLUTFunction<CSplineLookupTable>, TCircularLUTFunction<CSplineLookupTable>>(), Row<TCircularLUTFunction<CSplineLookupTable>, IFunction>(),
    Row<TDeprecatedCircularLUTFunction<CSplineLookupTable>, TDeprecatedCircularLUTFunction<CSplineLookupTable>>(), Row<TDeprecatedCircularLUTFunction<CSplineLookupTable>, IFunction>(),
    Row<CFunctionsComposition, CFunctionsComposition>(), Row<CFunctionsComposition, IFunction>(),
    Row<TFunctionsOperation<FunctionsLibrary::Product>, TFunctionsOperation<FunctionsLibrary::Product>>(), Row<TFunctionsOperation<FunctionsLibrary::Product>, IFunction>(),
    Row<CConstantFunction, CConstantFunction>(), Row<CConstantFunction, IFunction>(),
    Row<TFunctionsOperation<FunctionsLibrary::Sum>, TFunctionsOperation<FunctionsLibrary::Sum>>(), Row<TFunctionsOperation<FunctionsLibrary::Sum>, IFunction>(),
    Row<TFunctionsOperation<FunctionsLibrary::Difference>, TFunctionsOperation<FunctionsLibrary::Difference>>(), Row<TFunctionsOperation<FunctionsLibrary::Difference>, IFunction>(),
    Row<TFunctionsOperation<FunctionsLibrary::Division>, TFunctionsOperation<FunctionsLibrary::Division>>(), Row<TFunctionsOperation<FunctionsLibrary::Division>, IFunction>(),
    Row<CBinaryFunctionComposition, CBinaryFunctionComposition>(), Row<CBinaryFunctionComposition, IBinaryFunction>(),
    Row<CConstant, CConstant>(), Row<CConstant, IConstant>(),
    Row<CBinaryFunctionProxy, CBinaryFunctionProxy>(), Row<CBinaryFunctionProxy, IBinaryFunction>(),
    Row<CFunctionProxy, CFunctionProxy>(), Row<CFunctionProxy, IFunction>(),
    Row<CBinaryFunctionsCombination, CBinaryFunctionsCombination>(), Row<CBinaryFunctionsCombination, IBinaryFunction>(),
    Row<CConstantsCombination, CConstantsCombination>(), Row<CConstantsCombination, IConstant>(),
    Row<CConstantBinaryFunction, CConstantBinaryFunction>(), Row<CConstantBinaryFunction, IBinaryFunction>(),
    Row<CConstantComposition, CConstantComposition>(), Row<CConstantComposition, IConstant>(),
    Row<CSweptValues, CSweptValues>(), Row<CSweptValues, IFunction>(),
    Row<CSweptCurvesFunction, CSweptCurvesFunction>(), Row<CSweptCurvesFunction, IBinaryFunction>(),
};
// clang-format on

} // namespace

// The span takes its length from the array's type, so a row added to or removed from the table
// changes the size seen here with no count to keep in step. Nothing is copied: the view points at
// the array itself, which has static storage, so it stays usable while the module is loaded and
// must not be kept past its unloading. The elements are const, so a caller can walk the rows but
// not alter them. The array has internal linkage, which makes this function the way other source
// files reach it.
std::span<const Runtime::SStaticRegistration> GetStaticRegistrations() { return kRegistrations; }

} // namespace Orvik::Math
