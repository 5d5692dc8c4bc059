// The shared instances of the binary library functions.
#include "Orvik/Math/BinaryLibraryFunction.h"

#include "Orvik/Math/SharedInstance.h"

namespace Orvik::Math {

using namespace FunctionsLibrary;

// Each getter names its function as a template argument, so every wrapper is a distinct type and
// SharedInstanceOf, asked by type, serves each one separately. The wrappers hold no data, so one
// object can serve many holders, and GetValue goes straight to the plain function. The reference
// is borrowed: a holder that deletes its member must be given a Clone() instead.
const IBinaryFunction& GetAverageFunction() { return SharedInstanceOf<TBinaryFunction<Average>>(); }
const IBinaryFunction& GetMaxFunction() { return SharedInstanceOf<TBinaryFunction<Max>>(); }
const IBinaryFunction& GetMinFunction() { return SharedInstanceOf<TBinaryFunction<Min>>(); }
const IBinaryFunction& GetSumFunction() { return SharedInstanceOf<TBinaryFunction<Sum>>(); }
const IBinaryFunction& GetDifferenceFunction() { return SharedInstanceOf<TBinaryFunction<Difference>>(); }
const IBinaryFunction& GetProductFunction() { return SharedInstanceOf<TBinaryFunction<Product>>(); }
const IBinaryFunction& GetPowerFunction() { return SharedInstanceOf<TBinaryFunction<Power>>(); }
const IBinaryFunction& GetDivisionFunction() { return SharedInstanceOf<TBinaryFunction<Division>>(); }
// Comparisons also return float, as BinaryFunctionPointer requires, so their result can feed the
// curve of a CBinaryFunctionComposition like that of another surface.
const IBinaryFunction& GetEqualityFunction() { return SharedInstanceOf<TBinaryFunction<Equality>>(); }
const IBinaryFunction& GetNotEqualFunction() { return SharedInstanceOf<TBinaryFunction<NotEqual>>(); }
const IBinaryFunction& GetLowerThanFunction() { return SharedInstanceOf<TBinaryFunction<LowerThan>>(); }
const IBinaryFunction& GetLowerThanEqualFunction() { return SharedInstanceOf<TBinaryFunction<LowerThanEqual>>(); }
const IBinaryFunction& GetGreaterThanFunction() { return SharedInstanceOf<TBinaryFunction<GreaterThan>>(); }
const IBinaryFunction& GetGreaterThanEqualFunction() { return SharedInstanceOf<TBinaryFunction<GreaterThanEqual>>(); }
const IBinaryFunction& GetAndFunction() { return SharedInstanceOf<TBinaryFunction<And>>(); }
const IBinaryFunction& GetOrFunction() { return SharedInstanceOf<TBinaryFunction<Or>>(); }
// GetValue(x, y) passes its arguments on in that order, x first.
const IBinaryFunction& GetXFunction() { return SharedInstanceOf<TBinaryFunction<X>>(); }
const IBinaryFunction& GetYFunction() { return SharedInstanceOf<TBinaryFunction<Y>>(); }

} // namespace Orvik::Math
