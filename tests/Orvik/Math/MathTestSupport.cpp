// The registrations of the math classes for the tests, made before the first test runs.
#include "MathTestSupport.h"

#include "Orvik/Math/BinaryFunctionComposition.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/ConstantComposition.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/FunctionProxy.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "Orvik/Math/LibraryFunction.h"

namespace OrvikTest {

using namespace Orvik::Math;
using namespace Orvik::Math::FunctionsLibrary;

namespace {

template <UnaryFunctionPointer... F> void RegisterUnary() { (RegisterMathClass<TFunction<F>, IFunction>(), ...); }
template <BinaryFunctionPointer... F> void RegisterBinary() {
    (RegisterMathClass<TBinaryFunction<F>, IBinaryFunction>(), ...);
}

class CMathRegistrations : public ::testing::Environment {
public:
    void SetUp() override { RegisterAllMathClasses(); }
};

[[maybe_unused]] const ::testing::Environment* const g_registrations =
    ::testing::AddGlobalTestEnvironment(new CMathRegistrations);

} // namespace

void RegisterAllMathClasses() {
    RegisterUnary<Identity, Negate, Square, SquareRoot, Exp, Log, NormExp, NormLog, NormExp1, NormLog1, NormExp2,
                  NormLog2, NormExp3, NormLog3, TodB, FromdB, Not, Cos, Sin, Tan, Cosh, Sinh, Tanh, Floor, Ceil, Round,
                  Abs>();
    RegisterBinary<Average, Max, Min, Sum, Difference, Product, Power, Division, Module, Distance, Equality, NotEqual,
                   LowerThan, LowerThanEqual, GreaterThan, GreaterThanEqual, And, Or, X, Y>();
    RegisterMathClass<TFunctionsOperation<Sum>, IFunction>();
    RegisterMathClass<TFunctionsOperation<Product>, IFunction>();
    RegisterMathClass<TFunctionsOperation<Difference>, IFunction>();
    RegisterMathClass<TFunctionsOperation<Division>, IFunction>();
    RegisterMathClass<CFunctionsComposition, IFunction>();
    RegisterMathClass<CFunctionsCombination, IFunction>();
    RegisterMathClass<CBinaryFunctionsCombination, IBinaryFunction>();
    RegisterMathClass<CConstantsCombination, IConstant>();
    RegisterMathClass<CConstantFunction, IFunction>();
    RegisterMathClass<CConstantBinaryFunction, IBinaryFunction>();
    RegisterMathClass<CFunctionProxy, IFunction>();
    RegisterMathClass<CBinaryFunctionProxy, IBinaryFunction>();
    RegisterMathClass<CBinaryFunctionComposition, IBinaryFunction>();
    RegisterMathClass<CConstantComposition, IConstant>();
    RegisterMathClass<CConstant, IConstant>();
    RegisterMathClass<CLinearFunction, IFunction>();
}

} // namespace OrvikTest
