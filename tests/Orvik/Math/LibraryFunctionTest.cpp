// Tests of the unary function library: values at ordinary and edge points, the object wrappers,
// their class GUIDs, factories, shared instances and stored form.
#include "Orvik/Math/LibraryFunction.h"

#include "FloatExpectations.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik::Math;
using namespace Orvik::Math::FunctionsLibrary;
using OrvikTest::FloatMatches;
using OrvikTest::kLibraryTolerance;

namespace {

// Two tables drive most of these tests. One lists points with their expected results and is run
// against the plain functions. The other, built by UnaryClassCases, pairs a function with its
// TFunction object class, that class's two factories and its shared accessor. The object tests
// loop over the second table and compare an object with the plain function it wraps, so numeric
// expectations stay in the first. Loops name the current row through SCOPED_TRACE, since a failure
// inside them would otherwise not say which function it concerns.
constexpr float kUnaryNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnaryInf = std::numeric_limits<float>::infinity();
// The nearest float lies slightly above pi, so the Cos, Sin and Tan rows that use it carry a
// tolerance instead of expecting an exact result.
constexpr float kUnaryPi = 3.14159265358979f;

// One point of a plain function. Expected values may be NaN, which never compares equal to itself,
// so rows are checked through FloatMatches and not with EXPECT_EQ. The rows also fix behaviour
// that differs between similar functions: Floor and Ceil return 3e9 unchanged, while Round gives
// -2147483648 for it, for NaN and for infinity.
struct SUnaryValueCase {
    const char* name;
    UnaryFunctionPointer function;
    float x;
    float expected;
    // Zero where the result is expected as written, such as Square(3) = 9 or an infinity;
    // kLibraryTolerance where the expected value is a rounded decimal or the math library's own
    // rounding shows, such as SquareRoot(2).
    float tolerance;
};

// clang-format off
const SUnaryValueCase kUnaryValueCases[] = {
    {"Identity", Identity, 2.5f, 2.5f, 0}, {"Identity", Identity, -0.0f, -0.0f, 0}, {"Identity", Identity, kUnaryNaN, kUnaryNaN, 0},
    {"Negate", Negate, 0.0f, -0.0f, 0}, {"Negate", Negate, -0.0f, 0.0f, 0}, {"Negate", Negate, 3.0f, -3.0f, 0},
    {"Square", Square, 3.0f, 9.0f, 0}, {"Square", Square, -2.0f, 4.0f, 0}, {"Square", Square, 1e20f, kUnaryInf, 0},
    {"SquareRoot", SquareRoot, 4.0f, 2.0f, 0}, {"SquareRoot", SquareRoot, 2.0f, 1.41421356f, kLibraryTolerance},
    {"SquareRoot", SquareRoot, -4.0f, 0.0f, 0}, {"SquareRoot", SquareRoot, -0.0f, 0.0f, 0},
    {"SquareRoot", SquareRoot, 0.0f, 0.0f, 0}, {"SquareRoot", SquareRoot, kUnaryNaN, 0.0f, 0},
    {"Exp", Exp, 0.0f, 1.0f, 0}, {"Exp", Exp, 1.0f, 2.71828183f, kLibraryTolerance}, {"Exp", Exp, 100.0f, kUnaryInf, 0},
    {"Log", Log, 1.0f, 0.0f, 0}, {"Log", Log, 2.71828183f, 1.0f, kLibraryTolerance},
    {"Log", Log, 0.0f, -kUnaryInf, 0}, {"Log", Log, -1.0f, kUnaryNaN, 0},
    {"NormExp", NormExp, 0.0f, 0.0f, 0}, {"NormExp", NormExp, 1.0f, 1.0f, kLibraryTolerance},
    {"NormExp", NormExp, 0.5f, 0.41421356f, kLibraryTolerance}, {"NormExp", NormExp, 200.0f, kUnaryInf, 0},
    {"NormLog", NormLog, 0.0f, 0.0f, 0}, {"NormLog", NormLog, 1.0f, 1.0f, kLibraryTolerance},
    {"NormLog", NormLog, 0.41421356f, 0.5f, kLibraryTolerance}, {"NormLog", NormLog, -1.0f, -kUnaryInf, 0},
    {"NormLog", NormLog, -2.0f, kUnaryNaN, 0},
    {"NormExp1", NormExp1, 0.0f, 0.0f, 0}, {"NormExp1", NormExp1, 1.0f, 1.0f, kLibraryTolerance},
    {"NormExp1", NormExp1, 0.5f, 0.231662479f, kLibraryTolerance},
    {"NormLog1", NormLog1, 0.0f, 0.0f, 0}, {"NormLog1", NormLog1, 1.0f, 1.0f, kLibraryTolerance},
    {"NormLog1", NormLog1, 0.231662479f, 0.5f, kLibraryTolerance}, {"NormLog1", NormLog1, -0.1f, -kUnaryInf, 0},
    {"NormLog1", NormLog1, -1.0f, kUnaryNaN, 0},
    {"NormExp2", NormExp2, 0.0f, 0.0f, 0}, {"NormExp2", NormExp2, 1.0f, 1.0f, kLibraryTolerance},
    {"NormExp2", NormExp2, 0.5f, 0.0904987562f, kLibraryTolerance},
    {"NormLog2", NormLog2, 0.0f, 0.0f, 0}, {"NormLog2", NormLog2, 1.0f, 1.0f, kLibraryTolerance},
    {"NormLog2", NormLog2, 0.0904987562f, 0.5f, kLibraryTolerance}, {"NormLog2", NormLog2, -1.0f, kUnaryNaN, 0},
    {"NormExp3", NormExp3, 0.0f, 0.0f, 0}, {"NormExp3", NormExp3, 1.0f, 1.0f, kLibraryTolerance},
    {"NormExp3", NormExp3, 0.5f, 0.0306385840f, kLibraryTolerance},
    {"NormLog3", NormLog3, 0.0f, 0.0f, 0}, {"NormLog3", NormLog3, 1.0f, 1.0f, kLibraryTolerance},
    {"NormLog3", NormLog3, 0.0306385840f, 0.5f, kLibraryTolerance}, {"NormLog3", NormLog3, -1.0f, kUnaryNaN, 0},
    {"TodB", TodB, 1.0f, 0.0f, 0}, {"TodB", TodB, 10.0f, 20.0f, 0}, {"TodB", TodB, 0.0f, -kUnaryInf, 0},
    {"TodB", TodB, -1.0f, kUnaryNaN, 0},
    {"FromdB", FromdB, 20.0f, 10.0f, kLibraryTolerance}, {"FromdB", FromdB, -20.0f, 0.1f, kLibraryTolerance},
    {"FromdB", FromdB, 0.0f, 1.0f, 0}, {"FromdB", FromdB, 1000.0f, kUnaryInf, 0},
    {"Not", Not, 0.0f, 1.0f, 0}, {"Not", Not, -0.0f, 1.0f, 0}, {"Not", Not, kUnaryNaN, 1.0f, 0},
    {"Not", Not, 1e-30f, 0.0f, 0}, {"Not", Not, -2.0f, 0.0f, 0},
    {"Cos", Cos, 0.0f, 1.0f, 0}, {"Cos", Cos, kUnaryPi, -1.0f, kLibraryTolerance},
    {"Sin", Sin, 0.0f, 0.0f, 0}, {"Sin", Sin, kUnaryPi / 2, 1.0f, kLibraryTolerance},
    {"Tan", Tan, 0.0f, 0.0f, 0}, {"Tan", Tan, kUnaryPi / 4, 1.0f, kLibraryTolerance},
    {"Cosh", Cosh, 0.0f, 1.0f, 0}, {"Cosh", Cosh, 1.0f, 1.54308063f, kLibraryTolerance}, {"Cosh", Cosh, 100.0f, kUnaryInf, 0},
    {"Sinh", Sinh, 0.0f, 0.0f, 0}, {"Sinh", Sinh, 1.0f, 1.17520119f, kLibraryTolerance}, {"Sinh", Sinh, -100.0f, -kUnaryInf, 0},
    {"Tanh", Tanh, 1.0f, 0.761594156f, kLibraryTolerance}, {"Tanh", Tanh, 100.0f, 1.0f, 0},
    {"Floor", Floor, -0.5f, -1.0f, 0}, {"Floor", Floor, -0.0f, -0.0f, 0}, {"Floor", Floor, 0.5f, 0.0f, 0},
    {"Floor", Floor, 2.5f, 2.0f, 0}, {"Floor", Floor, -2.5f, -3.0f, 0}, {"Floor", Floor, -3.0f, -3.0f, 0},
    {"Floor", Floor, 3e9f, 3e9f, 0}, {"Floor", Floor, -3e9f, -3e9f, 0}, {"Floor", Floor, -2147483648.0f, -2147483648.0f, 0},
    {"Floor", Floor, kUnaryNaN, kUnaryNaN, 0}, {"Floor", Floor, kUnaryInf, kUnaryInf, 0},
    {"Ceil", Ceil, -0.5f, 0.0f, 0}, {"Ceil", Ceil, 0.5f, 1.0f, 0}, {"Ceil", Ceil, 2.5f, 3.0f, 0},
    {"Ceil", Ceil, -2.5f, -2.0f, 0}, {"Ceil", Ceil, -0.0f, -0.0f, 0}, {"Ceil", Ceil, 3e9f, 3e9f, 0},
    {"Ceil", Ceil, -kUnaryInf, -kUnaryInf, 0}, {"Ceil", Ceil, kUnaryNaN, kUnaryNaN, 0},
    {"Round", Round, 2.5f, 3.0f, 0}, {"Round", Round, -2.5f, -3.0f, 0}, {"Round", Round, 0.5f, 1.0f, 0},
    {"Round", Round, -0.5f, -1.0f, 0}, {"Round", Round, -0.3f, 0.0f, 0}, {"Round", Round, 0.3f, 0.0f, 0},
    {"Round", Round, 0.0f, 0.0f, 0}, {"Round", Round, 0.49999997f, 1.0f, 0},
    {"Round", Round, 2147483520.0f, 2147483520.0f, 0}, {"Round", Round, 3e9f, -2147483648.0f, 0},
    {"Round", Round, -3e9f, -2147483648.0f, 0}, {"Round", Round, kUnaryNaN, -2147483648.0f, 0},
    {"Round", Round, kUnaryInf, -2147483648.0f, 0},
    {"Abs", Abs, -2.0f, 2.0f, 0}, {"Abs", Abs, -0.0f, 0.0f, 0}, {"Abs", Abs, 3.0f, 3.0f, 0},
};
// clang-format on

// Another letter case of every letter of a GUID text.
std::string UnaryOtherCase(const char* text) {
    std::string result(text);
    // Swapping the case, instead of folding to one, changes each letter even in GUIDs that mix
    // cases: "{83A9F6B1-2360-44f2" becomes "{83a9f6b1-2360-44F2". Digits, braces and hyphens come
    // through unchanged. The casts to unsigned char are needed because the cctype functions are
    // undefined for negative char values.
    for (char& c : result)
        c = std::isupper(static_cast<unsigned char>(c))
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// One row per library function: its object class seen through the factories and, where it has
// one, its shared instance.
struct SUnaryClassCase {
    const char* name;
    // Written out as a literal in the table, so a changed id in the class shows up as a difference
    // from classId.
    const char* expectedClassId;
    const char* classId;
    UnaryFunctionPointer function;
    // Makes the object under the pair (class id, class id), whereas interfaceFactory makes it
    // under (class id, IFunction's id).
    Orvik::Runtime::IObjectFactory* classFactory;
    Orvik::Runtime::IObjectFactory* interfaceFactory;
    // Null when the function has no shared accessor, as for FromdB; check it before calling.
    const IFunction& (*shared)();
};

// Takes the function as a template argument because TFunction<F> is a separate type for each
// function, with its own ClassId and factories. A row therefore cannot mix the plain function of
// one class with the factories of another; only the name, the literal id and the accessor are
// supplied by hand.
template <UnaryFunctionPointer F>
SUnaryClassCase UnaryClassRow(const char* name, const char* expectedClassId, const IFunction& (*shared)() = nullptr) {
    // The values are matched to the members by position. The two ids share a type, as do the two
    // factories, so the compiler would not notice if either pair were swapped.
    return {name,
            expectedClassId,
            TFunction<F>::ClassId,
            F,
            Orvik::Runtime::TObjectFactory<TFunction<F>, TFunction<F>>::GetInstance(),
            Orvik::Runtime::TObjectFactory<TFunction<F>, IFunction>::GetInstance(),
            shared};
}

// Builds the rows afresh on each call. Only the addresses of the shared accessors are stored, so
// making the table does not call them. A new function needs a row here, and if it has an accessor,
// the count in the shared-instance test must grow with it.
std::vector<SUnaryClassCase> UnaryClassCases() {
    return {
        UnaryClassRow<Identity>("Identity", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", GetIdentityFunction),
        UnaryClassRow<Negate>("Negate", "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", GetNegateFunction),
        UnaryClassRow<Square>("Square", "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", GetSquareFunction),
        UnaryClassRow<SquareRoot>("SquareRoot", "{9BA5267D-D300-4315-8C25-BDF46423F139}", GetSquareRootFunction),
        UnaryClassRow<Exp>("Exp", "{40211AEA-B310-4254-BE94-B7E5B99CE707}", GetExpFunction),
        UnaryClassRow<Log>("Log", "{7367BBAB-A156-48b9-A512-4F1912C56839}", GetLogFunction),
        UnaryClassRow<NormExp>("NormExp", "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", GetNormExpFunction),
        UnaryClassRow<NormLog>("NormLog", "{94E073D9-BACD-49be-B08C-A70980F5E84E}", GetNormLogFunction),
        UnaryClassRow<NormExp1>("NormExp1", "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", GetNormExp1Function),
        UnaryClassRow<NormLog1>("NormLog1", "{10DF14BD-357A-4458-905B-369AD2FD8B21}", GetNormLog1Function),
        UnaryClassRow<NormExp2>("NormExp2", "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", GetNormExp2Function),
        UnaryClassRow<NormLog2>("NormLog2", "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", GetNormLog2Function),
        UnaryClassRow<NormExp3>("NormExp3", "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", GetNormExp3Function),
        UnaryClassRow<NormLog3>("NormLog3", "{7F4CF089-3DF2-40e4-83F3-736603B40160}", GetNormLog3Function),
        UnaryClassRow<TodB>("TodB", "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", GetTodBFunction),
        UnaryClassRow<FromdB>("FromdB", "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}"),
        UnaryClassRow<Not>("Not", "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", GetNotFunction),
        UnaryClassRow<Cos>("Cos", "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", GetCosFunction),
        UnaryClassRow<Sin>("Sin", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", GetSinFunction),
        UnaryClassRow<Tan>("Tan", "{4E0F4888-B561-4e5a-9563-315B667D1E18}", GetTanFunction),
        UnaryClassRow<Cosh>("Cosh", "{83C7C189-D7BB-4b92-899F-892D82545E44}", GetCoshFunction),
        UnaryClassRow<Sinh>("Sinh", "{07429AE8-D018-4df8-B2F3-C9534773818F}", GetSinhFunction),
        UnaryClassRow<Tanh>("Tanh", "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", GetTanhFunction),
        UnaryClassRow<Floor>("Floor", "{D40F8690-718C-4618-8C0F-0557C0DE4093}", GetFloorFunction),
        UnaryClassRow<Ceil>("Ceil", "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", GetCeilFunction),
        UnaryClassRow<Round>("Round", "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", GetRoundFunction),
        UnaryClassRow<Abs>("Abs", "{7D162F87-5903-4052-9DE6-1A40211A5812}", GetAbsFunction),
    };
}

} // namespace

TEST(LibraryFunction, FreeFunctionsGiveTheTableValuesAtOrdinaryAndEdgePoints) {
    for (const SUnaryValueCase& c : kUnaryValueCases) {
        // std::to_string prints six decimals, so 0.49999997 appears as 0.500000 and 1e-30 as
        // 0.000000 in a failure message.
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x));
        EXPECT_TRUE(FloatMatches(c.function(c.x), c.expected, c.tolerance));
    }
}

// Comparisons with NaN are false, so an Abs written as "negate if below zero" would hand a
// negative NaN back with its sign. This test rules that out.
TEST(LibraryFunction, AbsClearsTheSignBitOfNaN) {
    EXPECT_FALSE(std::signbit(Abs(-kUnaryNaN)));
    // Without this check, a result of plain zero would also satisfy the sign test above.
    EXPECT_TRUE(std::isnan(Abs(-kUnaryNaN)));
}

// The exp curves compute (base^x - 1) / (base - 1), which maps 0 to 0 and 1 to 1. For base 11 at
// 0.5 this is (3.3166 - 1) / 10 = 0.23166, and the log curve takes that back to 0.5.
TEST(LibraryFunction, NormalisingPairsAreInverseAtOneHalf) {
    const struct {
        const char* name;
        UnaryFunctionPointer exp;
        UnaryFunctionPointer log;
    } pairs[] = {{"base 2", NormExp, NormLog},
                 {"base 11", NormExp1, NormLog1},
                 {"base 101", NormExp2, NormLog2},
                 {"base 1001", NormExp3, NormLog3}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        EXPECT_TRUE(FloatMatches(pair.log(pair.exp(0.5f)), 0.5f, kLibraryTolerance));
        EXPECT_TRUE(FloatMatches(pair.exp(pair.log(0.5f)), 0.5f, kLibraryTolerance));
        // The log curve rises fast at the start, the exp curve slowly.
        EXPECT_GT(pair.log(0.25f), 0.25f);
        // Being inverse does not show which curve is which, since a swapped pair would still pass
        // the round trips. The bounds at 0.25 do: for base 11 the log curve gives about 0.522 and
        // the exp curve about 0.082.
        EXPECT_LT(pair.exp(0.25f), 0.25f);
    }
}

TEST(LibraryFunction, ScaleFactorsAreMultipliedInSinglePrecision) {
    // At these points multiplying by the float scale and dividing by the base minus one differ in
    // the last bit; stored curves were computed by multiplying.
    const struct {
        const char* name;
        UnaryFunctionPointer function;
        float base;
        float scale;
        // Used only for the rejected way of scaling, to prove that the chosen point separates the
        // two.
        float divisor;
        float x;
    } cases[] = {{"NormExp1", NormExp1, 11.0f, 0.1f, 10.0f, 0.650000095f},
                 {"NormExp2", NormExp2, 101.0f, 0.01f, 100.0f, 0.50000006f},
                 {"NormExp3", NormExp3, 1001.0f, 0.001f, 1000.0f, 0.0500000007f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeats the calculation in single precision with expf and logf. Using powf or double
        // here could change the last bit, which is the very thing being compared. For base 11 at
        // 0.65, grown is about 3.752 and the scaled result about 0.375.
        const float grown = expf(logf(c.base) * c.x) - 1.0f;
        // If both ways gave the same float, the check below would pass whichever one the library
        // used, so the test stops here instead of passing without proving anything.
        ASSERT_NE(grown * c.scale, grown / c.divisor) << "the point no longer tells the two apart";
        // kLibraryTolerance is left out on purpose: a wide tolerance would accept either way of
        // scaling.
        EXPECT_TRUE(FloatMatches(c.function(c.x), grown * c.scale));
    }
}

TEST(LibraryFunction, ObjectsEvaluateTheirFreeFunctionAndNameTheirClass) {
    for (const SUnaryClassCase& c : UnaryClassCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.classId, c.expectedClassId);
        // The caller owns the created object. The cast has to name the interface that was
        // requested, because static_cast makes no check at run time.
        const std::unique_ptr<IFunction> object(
            static_cast<IFunction*>(c.interfaceFactory->CreateObject(c.expectedClassId, IFunction::InterfaceId)));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetTypeId(), c.expectedClassId);
        // The points include inputs outside some domains, such as Log at -2.5, and 3e9, where
        // Round leaves the int range. The wrapper must give the plain function's result there too.
        for (float x : {-2.5f, -0.0f, 0.0f, 0.3f, 1.0f, 7.0f, 3e9f})
            EXPECT_TRUE(FloatMatches(object->GetValue(x), c.function(x)));
        // Clone hands over a new object that the caller must delete. The original is still alive
        // at the comparison, so differing addresses do prove two objects.
        const std::unique_ptr<IFunction> clone(object->Clone());
        EXPECT_NE(clone.get(), object.get());
        EXPECT_STREQ(clone->GetTypeId(), c.expectedClassId);
    }
}

TEST(LibraryFunction, FactoriesCreateOnlyUnderTheirExactPair) {
    for (const SUnaryClassCase& c : UnaryClassCases()) {
        SCOPED_TRACE(c.name);
        const std::string otherCase = UnaryOtherCase(c.expectedClassId);
        // Holds the result in a unique_ptr, so an object made by an unexpected match is freed
        // rather than leaked.
        auto creates = [](Orvik::Runtime::IObjectFactory* factory, const char* classId, const char* interfaceId) {
            const std::unique_ptr<IFunction> object(
                static_cast<IFunction*>(factory->CreateObject(classId, interfaceId)));
            return object != nullptr;
        };
        EXPECT_TRUE(creates(c.classFactory, c.expectedClassId, c.expectedClassId));
        EXPECT_FALSE(creates(c.classFactory, c.expectedClassId, IFunction::InterfaceId));
        // The class factory compares both ids with its class id, so both are given in the other
        // case here. For the interface factory below only the class id changes, which pins the
        // refusal on that id.
        EXPECT_FALSE(creates(c.classFactory, otherCase.c_str(), otherCase.c_str()));
        EXPECT_TRUE(creates(c.interfaceFactory, c.expectedClassId, IFunction::InterfaceId));
        EXPECT_FALSE(creates(c.interfaceFactory, c.expectedClassId, c.expectedClassId));
        EXPECT_FALSE(creates(c.interfaceFactory, otherCase.c_str(), IFunction::InterfaceId));
        EXPECT_FALSE(creates(c.interfaceFactory, c.expectedClassId, IBinaryFunction::InterfaceId));
        // The one-text form asks for the class as itself.
        const std::unique_ptr<TFunction<Identity>> single(
            static_cast<TFunction<Identity>*>(c.interfaceFactory->CreateObject(c.expectedClassId)));
        // The same refusal as for the pair (class id, class id) above, reached through the
        // one-argument call.
        EXPECT_EQ(single, nullptr);
    }
}

// Goes through the global lookup instead of a factory held by the test, so it also depends on Abs
// having been registered.
TEST(LibraryFunction, TheRegistryCreatesAbsAsAFunction) {
    const std::unique_ptr<IFunction> abs(static_cast<IFunction*>(
        Orvik::Runtime::CreateObject("{7D162F87-5903-4052-9DE6-1A40211A5812}", IFunction::InterfaceId)));
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->GetValue(-2.0f), 2.0f);
    EXPECT_EQ(Orvik::Runtime::CreateObject("{7D162F87-5903-4052-9DE6-1A40211A5812}", IBinaryFunction::InterfaceId),
              nullptr);
    // This is Round's id with a single letter changed, 422E for 422e, which shows that the lookup
    // is case-sensitive.
    EXPECT_EQ(Orvik::Runtime::CreateObject("{D5FB4F0A-614D-422E-877F-87FB9894ADCB}", IFunction::InterfaceId), nullptr);
}

TEST(LibraryFunction, SharedInstancesAreOneObjectEachOfTheirClass) {
    // Addresses met so far. Comparing each new instance with the earlier ones covers every pair
    // once.
    std::vector<const IFunction*> seen;
    for (const SUnaryClassCase& c : UnaryClassCases()) {
        if (c.shared == nullptr)
            continue;
        SCOPED_TRACE(c.name);
        const IFunction& shared = c.shared();
        EXPECT_EQ(&shared, &c.shared());
        EXPECT_STREQ(shared.GetTypeId(), c.expectedClassId);
        for (const IFunction* other : seen)
            EXPECT_NE(other, &shared);
        seen.push_back(&shared);
    }
    // The table has 27 rows and only FromdB lacks an accessor. The count catches a row that loses
    // its accessor, which the skip above would otherwise hide.
    EXPECT_EQ(seen.size(), 26u);
}

TEST(LibraryFunction, SharedInstancesAreBuiltOnceWhenThreadsAskFirstTogether) {
    // Each test runs in its own process, so these are the first calls of the accessors.
    constexpr int kThreads = 8;
    // Holds the threads until all eight have arrived, so their first calls overlap as closely as
    // possible. Without it, an early thread could finish the construction before the others start.
    std::barrier start(kThreads);
    // Sized before the threads start, so nothing reallocates, and each thread writes only its own
    // index. No lock is needed.
    std::vector<const IFunction*> identities(kThreads), roundings(kThreads);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads are starting. The
    // other captures are references, which stay valid because the threads are joined before these
    // locals end.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            identities[i] = &GetIdentityFunction();
            roundings[i] = &GetRoundFunction();
        });
    // Joining comes before the results are read; it makes the threads' writes visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 1; i < kThreads; ++i) {
        EXPECT_EQ(identities[i], identities[0]);
        EXPECT_EQ(roundings[i], roundings[0]);
    }
    // Equal addresses alone would not show that the object is usable, so it is also evaluated
    // once.
    EXPECT_EQ(identities[0]->GetValue(1.5f), 1.5f);
}

TEST(LibraryFunction, StoredFormIsTheClassGuidWithAnEmptyContent) {
    for (const SUnaryClassCase& c : UnaryClassCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<IFunction> object(
            static_cast<IFunction*>(c.interfaceFactory->CreateObject(c.expectedClassId, IFunction::InterfaceId)));
        Orvik::Serialization::CMemDataObject content;
        EXPECT_TRUE(object->Serialize(content));
        // These functions have no parameters to store, so Serialize succeeds without writing a
        // value, and the class id alone has to tell the functions apart when reading.
        EXPECT_EQ(content.GetValuesCount(), 0);
        // The round trips return new objects in unique_ptrs, which cannot be copied out of the
        // list, so the loop binds them by reference. The list keeps them alive until the loop
        // ends.
        for (const auto& read : {OrvikTest::RoundTripThroughMemory<IFunction>(object.get()),
                                 OrvikTest::RoundTripThroughXml<IFunction>(object.get())}) {
            ASSERT_NE(read, nullptr);
            EXPECT_STREQ(read->GetTypeId(), c.expectedClassId);
        }
    }
}

// The helpers also return null after a failed read, but they check the write and the read
// themselves. A pass here therefore means that null was really stored and read back.
TEST(LibraryFunction, ANullFunctionIsStoredAndReadBackAsNull) {
    EXPECT_EQ(OrvikTest::RoundTripThroughMemory<IFunction>(nullptr), nullptr);
    EXPECT_EQ(OrvikTest::RoundTripThroughXml<IFunction>(nullptr), nullptr);
}
