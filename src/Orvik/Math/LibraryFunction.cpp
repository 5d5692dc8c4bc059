// The shared instances of the unary library functions.
#include "Orvik/Math/LibraryFunction.h"

#include "Orvik/Math/SharedInstance.h"

namespace Orvik::Math {

using namespace FunctionsLibrary;

// Gives callers one shared, read-only function object for each listed unary library function. Each
// getter names its formula as the template argument of TFunction, and SharedInstanceOf supplies
// the object for that exact type, so repeated calls refer to the same instance. A call such as
// GetSquareFunction().GetValue(3.0f) then goes through the virtual GetValue straight to
// FunctionsLibrary::Square. Sharing works because a TFunction has no data members, so no holder
// can disturb another. Callers get a const reference they must not delete; one that needs an
// object of its own calls Clone.
const IFunction& GetIdentityFunction() { return SharedInstanceOf<TFunction<Identity>>(); }
const IFunction& GetNegateFunction() { return SharedInstanceOf<TFunction<Negate>>(); }
const IFunction& GetSquareFunction() { return SharedInstanceOf<TFunction<Square>>(); }
const IFunction& GetSquareRootFunction() { return SharedInstanceOf<TFunction<SquareRoot>>(); }
const IFunction& GetExpFunction() { return SharedInstanceOf<TFunction<Exp>>(); }
const IFunction& GetLogFunction() { return SharedInstanceOf<TFunction<Log>>(); }
const IFunction& GetNormExpFunction() { return SharedInstanceOf<TFunction<NormExp>>(); }
const IFunction& GetNormLogFunction() { return SharedInstanceOf<TFunction<NormLog>>(); }
const IFunction& GetNormExp1Function() { return SharedInstanceOf<TFunction<NormExp1>>(); }
const IFunction& GetNormLog1Function() { return SharedInstanceOf<TFunction<NormLog1>>(); }
const IFunction& GetNormExp2Function() { return SharedInstanceOf<TFunction<NormExp2>>(); }
const IFunction& GetNormLog2Function() { return SharedInstanceOf<TFunction<NormLog2>>(); }
const IFunction& GetNormExp3Function() { return SharedInstanceOf<TFunction<NormExp3>>(); }
const IFunction& GetNormLog3Function() { return SharedInstanceOf<TFunction<NormLog3>>(); }
// The inverse-named FromdB has a class GUID and registration rows like the others but no getter in
// this list, so code that needs it makes its own TFunction<FunctionsLibrary::FromdB>.
const IFunction& GetTodBFunction() { return SharedInstanceOf<TFunction<TodB>>(); }
const IFunction& GetNotFunction() { return SharedInstanceOf<TFunction<Not>>(); }
const IFunction& GetCosFunction() { return SharedInstanceOf<TFunction<Cos>>(); }
const IFunction& GetSinFunction() { return SharedInstanceOf<TFunction<Sin>>(); }
const IFunction& GetTanFunction() { return SharedInstanceOf<TFunction<Tan>>(); }
const IFunction& GetCoshFunction() { return SharedInstanceOf<TFunction<Cosh>>(); }
const IFunction& GetSinhFunction() { return SharedInstanceOf<TFunction<Sinh>>(); }
const IFunction& GetTanhFunction() { return SharedInstanceOf<TFunction<Tanh>>(); }
const IFunction& GetFloorFunction() { return SharedInstanceOf<TFunction<Floor>>(); }
const IFunction& GetCeilFunction() { return SharedInstanceOf<TFunction<Ceil>>(); }
const IFunction& GetRoundFunction() { return SharedInstanceOf<TFunction<Round>>(); }
const IFunction& GetAbsFunction() { return SharedInstanceOf<TFunction<Abs>>(); }

} // namespace Orvik::Math
