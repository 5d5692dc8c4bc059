// Tests of the binary function library: values, NaN and signed-zero rules, the object wrappers,
// their class GUIDs, factories, shared instances and stored form.
#include "Orvik/Math/BinaryLibraryFunction.h"

#include "FloatExpectations.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <barrier>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik::Math;
using namespace Orvik::Math::FunctionsLibrary;
using OrvikTest::FloatMatches;

namespace {

// Checks a library of two-argument float functions in three forms: as plain functions, as objects
// made by factories, and as shared instances. One table lists inputs with their results for the
// plain functions. A second ties a function to its class id, its two factories and, where there is
// one, the getter of its shared instance. Four tests walk that second table and hold the objects
// against it, taking expected values from the plain function, so the value rules are written down
// in one place.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The order of arguments matters in the cases with NaN and signed zeros. Max and Min return the
// first argument on a tie and the second when either is NaN: Max(NaN, 1) is 1, but Max(1, NaN) is
// NaN. Replacing them with std::max or std::min would swap those two results.
struct SValueCase {
    const char* name;
    BinaryFunctionPointer function;
    float x;
    float y;
    // In the NaN cases listed, Equality, LowerThan and LowerThanEqual give 1, while NotEqual,
    // GreaterThan and GreaterThanEqual give 0. A plain == or < would give 0 for NaN, so rewriting
    // the functions that way breaks these cases. And and Or treat NaN like zero.
    float expected;
};

// clang-format off
const SValueCase kValueCases[] = {
    {"Average", Average, 3.0f, 5.0f, 4.0f}, {"Average", Average, 3e38f, 3e38f, kInf}, {"Average", Average, -3e38f, -3e38f, -kInf},
    {"Max", Max, 1.0f, 2.0f, 2.0f}, {"Max", Max, 0.0f, -0.0f, 0.0f}, {"Max", Max, -0.0f, 0.0f, -0.0f},
    {"Max", Max, kNaN, 1.0f, 1.0f}, {"Max", Max, 1.0f, kNaN, kNaN},
    {"Min", Min, 1.0f, 2.0f, 1.0f}, {"Min", Min, -0.0f, 0.0f, -0.0f}, {"Min", Min, 0.0f, -0.0f, 0.0f},
    {"Min", Min, kNaN, 1.0f, 1.0f}, {"Min", Min, 1.0f, kNaN, kNaN},
    {"Sum", Sum, 2.0f, 3.5f, 5.5f}, {"Difference", Difference, 2.0f, 3.5f, -1.5f}, {"Product", Product, 2.0f, 3.5f, 7.0f},
    {"Power", Power, -2.0f, 3.0f, -8.0f}, {"Power", Power, -2.0f, 2.0f, 4.0f}, {"Power", Power, -8.0f, 0.5f, kNaN},
    {"Power", Power, 0.0f, -1.0f, kInf}, {"Power", Power, 5.0f, 0.0f, 1.0f}, {"Power", Power, kNaN, 0.0f, 1.0f},
    {"Division", Division, 1.0f, 0.0f, kInf}, {"Division", Division, -1.0f, 0.0f, -kInf},
    {"Division", Division, 0.0f, 0.0f, kNaN}, {"Division", Division, 3.0f, 4.0f, 0.75f},
    {"Module", Module, 3.0f, 4.0f, 5.0f}, {"Module", Module, 1e20f, 0.0f, kInf}, {"Module", Module, -3.0f, -4.0f, 5.0f},
    {"Distance", Distance, 2.0f, 5.0f, 3.0f}, {"Distance", Distance, 5.0f, 2.0f, 3.0f},
    {"Equality", Equality, 2.0f, 2.0f, 1.0f}, {"Equality", Equality, 2.0f, 3.0f, 0.0f},
    {"Equality", Equality, 0.0f, -0.0f, 1.0f}, {"Equality", Equality, kNaN, 1.0f, 1.0f}, {"Equality", Equality, 1.0f, kNaN, 1.0f},
    {"NotEqual", NotEqual, 2.0f, 2.0f, 0.0f}, {"NotEqual", NotEqual, 2.0f, 3.0f, 1.0f}, {"NotEqual", NotEqual, kNaN, 1.0f, 0.0f},
    {"LowerThan", LowerThan, 2.0f, 2.0f, 0.0f}, {"LowerThan", LowerThan, 1.0f, 2.0f, 1.0f},
    {"LowerThan", LowerThan, 3.0f, 2.0f, 0.0f}, {"LowerThan", LowerThan, kNaN, 1.0f, 1.0f},
    {"LowerThanEqual", LowerThanEqual, 2.0f, 2.0f, 1.0f}, {"LowerThanEqual", LowerThanEqual, 3.0f, 2.0f, 0.0f},
    {"LowerThanEqual", LowerThanEqual, 1.0f, kNaN, 1.0f},
    {"GreaterThan", GreaterThan, 2.0f, 2.0f, 0.0f}, {"GreaterThan", GreaterThan, 3.0f, 2.0f, 1.0f},
    {"GreaterThan", GreaterThan, kNaN, 1.0f, 0.0f},
    {"GreaterThanEqual", GreaterThanEqual, 2.0f, 2.0f, 1.0f}, {"GreaterThanEqual", GreaterThanEqual, 1.0f, 2.0f, 0.0f},
    {"GreaterThanEqual", GreaterThanEqual, kNaN, 1.0f, 0.0f},
    {"And", And, -0.0f, 1.0f, 0.0f}, {"And", And, 0.000001f, 2.0f, 1.0f}, {"And", And, kNaN, 1.0f, 0.0f},
    {"And", And, -3.0f, 1e-30f, 1.0f},
    {"Or", Or, -0.0f, 0.0f, 0.0f}, {"Or", Or, kNaN, 0.0f, 0.0f}, {"Or", Or, kNaN, 1.0f, 1.0f}, {"Or", Or, 0.0f, -1e-30f, 1.0f},
    {"X", X, 2.0f, 3.0f, 2.0f}, {"Y", Y, 2.0f, 3.0f, 3.0f}, {"X", X, -0.0f, kNaN, -0.0f},
};
// clang-format on

struct SClassCase {
    const char* name;
    // Written out in full instead of taken from the class, so that a changed class id is noticed;
    // stored objects are found again by this id.
    const char* expectedClassId;
    const char* classId;
    BinaryFunctionPointer function;
    // Creates when the class id is also given as the interface id.
    Orvik::Runtime::IObjectFactory* classFactory;
    // Creates the same class, but when asked for it as an IBinaryFunction.
    Orvik::Runtime::IObjectFactory* interfaceFactory;
    // Null for Module and Distance, which have no getter in the table.
    const IBinaryFunction& (*shared)();
};

// Takes the class id, the function and both factories from the one template argument, so they
// cannot get mixed up. The name, the written id and the getter are given by hand and have to match
// it.
template <BinaryFunctionPointer F>
SClassCase Row(const char* name, const char* expectedClassId, const IBinaryFunction& (*shared)() = nullptr) {
    return {name,
            expectedClassId,
            TBinaryFunction<F>::ClassId,
            F,
            Orvik::Runtime::TObjectFactory<TBinaryFunction<F>, TBinaryFunction<F>>::GetInstance(),
            Orvik::Runtime::TObjectFactory<TBinaryFunction<F>, IBinaryFunction>::GetInstance(),
            shared};
}

// Twenty entries, 18 of them with a getter. The shared-instance test checks that 18, so adding an
// entry with a getter means raising it there.
std::vector<SClassCase> ClassCases() {
    return {
        Row<Average>("Average", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", GetAverageFunction),
        Row<Max>("Max", "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", GetMaxFunction),
        Row<Min>("Min", "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", GetMinFunction),
        Row<Sum>("Sum", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", GetSumFunction),
        Row<Difference>("Difference", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", GetDifferenceFunction),
        Row<Product>("Product", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", GetProductFunction),
        Row<Power>("Power", "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", GetPowerFunction),
        Row<Division>("Division", "{B5669294-5F80-4c67-B405-5D4B61363532}", GetDivisionFunction),
        Row<Module>("Module", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}"),
        Row<Distance>("Distance", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}"),
        Row<Equality>("Equality", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", GetEqualityFunction),
        Row<NotEqual>("NotEqual", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", GetNotEqualFunction),
        Row<LowerThan>("LowerThan", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", GetLowerThanFunction),
        Row<LowerThanEqual>("LowerThanEqual", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", GetLowerThanEqualFunction),
        Row<GreaterThan>("GreaterThan", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", GetGreaterThanFunction),
        Row<GreaterThanEqual>("GreaterThanEqual", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}",
                              GetGreaterThanEqualFunction),
        Row<And>("And", "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", GetAndFunction),
        Row<Or>("Or", "{31547569-62DE-4f2d-817B-E272ACD7E188}", GetOrFunction),
        Row<X>("X", "{665E9CCB-3130-40d1-A010-CF45501EF826}", GetXFunction),
        Row<Y>("Y", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", GetYFunction),
    };
}

// Owns the created object, so a successful creation is cleaned up even where a test just compares
// the result with null. A refused pair of ids comes back as an empty pointer.
std::unique_ptr<IBinaryFunction> Create(Orvik::Runtime::IObjectFactory* factory, const char* classId,
                                        const char* interfaceId) {
    return std::unique_ptr<IBinaryFunction>(static_cast<IBinaryFunction*>(factory->CreateObject(classId, interfaceId)));
}

} // namespace

TEST(BinaryLibraryFunction, FreeFunctionsGiveTheTableValuesWithTheirNaNAndZeroRules) {
    for (const SValueCase& c : kValueCases) {
        // Names and inputs go into the trace because several cases share a function name.
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        // A plain comparison would fail in the cases that expect NaN, since NaN is not equal to
        // itself. Two results come from overflow on the way: Average adds before halving, so 3e38
        // twice gives infinity, and Module squares 1e20 beyond the float range.
        EXPECT_TRUE(FloatMatches(c.function(c.x, c.y), c.expected));
    }
}

TEST(BinaryLibraryFunction, ComparisonsAndLogicGiveExactlyOneOrZero) {
    const BinaryFunctionPointer logical[] = {Equality,    NotEqual,         LowerThan, LowerThanEqual,
                                             GreaterThan, GreaterThanEqual, And,       Or};
    // Includes both zeros, a tiny value that must still count as non-zero, NaN and infinity.
    // Taking them in pairs gives 49 inputs for each function.
    const float points[] = {-2.0f, -0.0f, 0.0f, 1e-30f, 3.0f, kNaN, kInf};
    for (BinaryFunctionPointer function : logical)
        for (float x : points)
            for (float y : points) {
                const float value = function(x, y);
                EXPECT_TRUE(FloatMatches(value, 1.0f) || FloatMatches(value, 0.0f)) << x << ", " << y;
            }
}

TEST(BinaryLibraryFunction, InterpolateAndNormalize) {
    EXPECT_EQ(Interpolate(0.5f, 2.0f, 4.0f), 3.0f);
    EXPECT_EQ(Interpolate(0.0f, 2.0f, 4.0f), 2.0f);
    EXPECT_EQ(Normalize(3.0f, 2.0f, 4.0f), 0.5f);
    // The range from 2 to 2 is empty, so dividing by its length would give infinity; the result is
    // the plain distance 5 - 2 = 3.
    EXPECT_EQ(Normalize(5.0f, 2.0f, 2.0f), 3.0f);
}

TEST(BinaryLibraryFunction, ObjectsEvaluateTheirFreeFunctionAndNameTheirClass) {
    for (const SClassCase& c : ClassCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.classId, c.expectedClassId);
        const auto object = Create(c.interfaceFactory, c.expectedClassId, IBinaryFunction::InterfaceId);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetTypeId(), c.expectedClassId);
        // The nine points include a zero divisor, 0 / 0 and a negative base with a broken
        // exponent, so infinities and NaN must come through the object unchanged as well.
        for (float x : {-2.0f, 0.0f, 3.0f})
            for (float y : {-0.5f, 0.0f, 4.0f})
                EXPECT_TRUE(FloatMatches(object->GetValue(x, y), c.function(x, y)));
        const std::unique_ptr<IBinaryFunction> clone(object->Clone());
        // A clone is a separate object of the same class, which its type id confirms.
        EXPECT_NE(clone.get(), object.get());
        EXPECT_STREQ(clone->GetTypeId(), c.expectedClassId);
    }
}

// Two pairs of ids succeed, one per factory; the other six calls must return null. A factory
// therefore answers neither to the other's interface id nor to that of the one-argument IFunction.
TEST(BinaryLibraryFunction, FactoriesCreateOnlyUnderTheirExactPair) {
    for (const SClassCase& c : ClassCases()) {
        SCOPED_TRACE(c.name);
        // Swaps the case of the letters and leaves digits, braces and hyphens alone. It is the
        // same GUID in another spelling, and it must be refused because ids are compared exactly.
        std::string otherCase(c.expectedClassId);
        for (char& ch : otherCase)
            ch = static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch) : std::toupper(ch));
        EXPECT_NE(Create(c.classFactory, c.expectedClassId, c.expectedClassId), nullptr);
        EXPECT_EQ(Create(c.interfaceFactory, c.expectedClassId, c.expectedClassId), nullptr);
        EXPECT_NE(Create(c.interfaceFactory, c.expectedClassId, IBinaryFunction::InterfaceId), nullptr);
        EXPECT_EQ(Create(c.classFactory, c.expectedClassId, IBinaryFunction::InterfaceId), nullptr);
        EXPECT_EQ(Create(c.classFactory, otherCase.c_str(), otherCase.c_str()), nullptr);
        EXPECT_EQ(Create(c.interfaceFactory, otherCase.c_str(), IBinaryFunction::InterfaceId), nullptr);
        EXPECT_EQ(Create(c.classFactory, c.expectedClassId, IFunction::InterfaceId), nullptr);
        EXPECT_EQ(Create(c.interfaceFactory, c.expectedClassId, IFunction::InterfaceId), nullptr);
    }
}

TEST(BinaryLibraryFunction, SharedInstancesAreOneObjectEachAndClonesAreNew) {
    // Collects the instances met so far, so that two getters returning the same object are caught.
    std::vector<const IBinaryFunction*> seen;
    for (const SClassCase& c : ClassCases()) {
        if (c.shared == nullptr)
            continue;
        SCOPED_TRACE(c.name);
        const IBinaryFunction& shared = c.shared();
        EXPECT_EQ(&shared, &c.shared());
        EXPECT_STREQ(shared.GetTypeId(), c.expectedClassId);
        // Clones belong to the caller, whereas the shared object is merely referred to and must
        // not be deleted.
        const std::unique_ptr<IBinaryFunction> first(shared.Clone()), second(shared.Clone());
        EXPECT_NE(first.get(), second.get());
        EXPECT_NE(first.get(), &shared);
        for (const IBinaryFunction* other : seen)
            EXPECT_NE(other, &shared);
        seen.push_back(&shared);
    }
    EXPECT_EQ(seen.size(), 18u);
}

TEST(BinaryLibraryFunction, SharedInstancesAreBuiltOnceWhenThreadsAskFirstTogether) {
    constexpr int kThreads = 8;
    // Holds the threads back until the eighth arrives, so that they call the getter as close
    // together as possible.
    std::barrier start(kThreads);
    std::vector<const IBinaryFunction*> averages(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // A thread writes just its own element of a vector that was sized beforehand, so no
            // lock is needed. The index is captured by value because the loop goes on changing it.
            averages[i] = &GetAverageFunction();
        });
    // Joining comes before the comparison: it makes the written pointers visible here and keeps
    // the captured locals alive for as long as the threads use them.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 1; i < kThreads; ++i)
        EXPECT_EQ(averages[i], averages[0]);
}

TEST(BinaryLibraryFunction, StoredContentIsEmptyAndStoredValuesInItAreIgnored) {
    for (const SClassCase& c : ClassCases()) {
        SCOPED_TRACE(c.name);
        const auto object = Create(c.interfaceFactory, c.expectedClassId, IBinaryFunction::InterfaceId);
        Orvik::Serialization::CMemDataObject content;
        EXPECT_TRUE(object->Serialize(content));
        // The function is fixed by the class, so there is nothing to store besides the type id,
        // which the surrounding typed object carries.
        EXPECT_EQ(content.GetValuesCount(), 0);
        // A value these classes do not know must not make reading fail.
        content.WriteFloat("value", 2.0f);
        EXPECT_TRUE(object->DeSerialize(content));
        for (const auto& read : {OrvikTest::RoundTripThroughMemory<IBinaryFunction>(object.get()),
                                 OrvikTest::RoundTripThroughXml<IBinaryFunction>(object.get())}) {
            ASSERT_NE(read, nullptr);
            EXPECT_STREQ(read->GetTypeId(), c.expectedClassId);
        }
    }
}

// The average is written with its type id, but that class can be created as an IBinaryFunction and
// not as an IFunction. Reading therefore fails and leaves the reader without an object, instead of
// returning one of the wrong type.
TEST(BinaryLibraryFunction, AStoredBinaryFunctionIsNotReadAsAFunction) {
    Orvik::Serialization::CMemDataObject store;
    const Orvik::Serialization::CTypeSerializer writer(&GetAverageFunction());
    ASSERT_TRUE(store.WriteObject("object", writer));
    Orvik::Serialization::TRuntimeDeSerializer<IFunction> reader;
    EXPECT_FALSE(store.ReadObject("object", reader));
    EXPECT_EQ(reader.object, nullptr);
}
