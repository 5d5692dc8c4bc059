// Tests of the composition of a curve with a surface: evaluation, ownership, defaults and the
// stored members.
#include "Orvik/Math/BinaryFunctionComposition.h"

#include "MathTestSupport.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Math;
using OrvikTest::CLinearFunction;

// Checks a composition that feeds the result of a two-argument function into a one-argument
// function. The constructor's last argument decides ownership: with false both members are
// borrowed and must survive the composition, with true it deletes them. The tests then follow the
// pair through the object factory, cloning, storing and reading back, including stored data in
// which one member cannot be read.
TEST(BinaryFunctionComposition, AppliesTheCurveToTheSurfacesValue) {
    CLinearFunction twice(0, 2);
    const int liveBefore = CLinearFunction::liveCount;
    {
        // The sum of 1 and 2 is 3, which the curve doubles to 6.
        const CBinaryFunctionComposition composition(&twice, &GetSumFunction(), false);
        EXPECT_EQ(composition.GetValue(1.0f, 2.0f), 6.0f);
    }
    EXPECT_EQ(CLinearFunction::liveCount, liveBefore); // neither member was deleted
    EXPECT_EQ(GetSumFunction().GetValue(1.0f, 1.0f), 2.0f);
}

TEST(BinaryFunctionComposition, FactoryMadeCompositionsAverageBorrowingTheSharedMembers) {
    const std::unique_ptr<IBinaryFunction> made(static_cast<IBinaryFunction*>(
        Orvik::Runtime::CreateObject("{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", IBinaryFunction::InterfaceId)));
    // The defaults are identity and average, so 1 and 4 give 2.5. Comparing addresses below proves
    // that the shared instances themselves are used, not copies.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetValue(1.0f, 4.0f), 2.5f);
    const auto& composition = dynamic_cast<const CBinaryFunctionComposition&>(*made);
    EXPECT_EQ(composition.function.GetObject(), &GetIdentityFunction());
    EXPECT_EQ(composition.binaryFunction.GetObject(), &GetAverageFunction());
    EXPECT_EQ(Orvik::Runtime::CreateObject(CBinaryFunctionComposition::ClassId, IFunction::InterfaceId), nullptr);
}

TEST(BinaryFunctionComposition, CopiesAndStoredFormsKeepBothMembers) {
    // The composition deletes what it is given here, so it gets a clone; the shared product
    // instance must outlive it.
    const CBinaryFunctionComposition composition(new CLinearFunction(1, 1), GetProductFunction().Clone(), true);
    const std::unique_ptr<IBinaryFunction> clone(composition.Clone());
    EXPECT_NE(dynamic_cast<const CBinaryFunctionComposition&>(*clone).function.GetObject(),
              composition.function.GetObject());
    EXPECT_EQ(clone->GetValue(2.0f, 3.0f), 7.0f);
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IBinaryFunction>(&composition),
                             OrvikTest::RoundTripThroughXml<IBinaryFunction>(&composition)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CBinaryFunctionComposition::ClassId);
        EXPECT_EQ(read->GetValue(2.0f, 3.0f), 7.0f);
    }
}

TEST(BinaryFunctionComposition, MembersThatCannotBeReadBecomeTheSharedDefaults) {
    const CBinaryFunctionComposition stored(new CLinearFunction(1, 1), GetProductFunction().Clone(), true);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(stored.Serialize(content));
    // Replaces one stored member with an object of an unregistered class, while the other stays
    // readable.
    content.WriteObject("binaryFunction", OrvikTest::CStoredTypedObject(OrvikTest::kUnregisteredClassId));
    CBinaryFunctionComposition read(new CLinearFunction(0, 0), GetSumFunction().Clone(), true);
    // Reading reports failure but still goes through: the curve 1 + x is taken over and just the
    // unreadable member falls back.
    EXPECT_FALSE(read.DeSerialize(content));
    EXPECT_EQ(read.binaryFunction.GetObject(), &GetAverageFunction());
    EXPECT_EQ(read.GetValue(2.0f, 4.0f), 4.0f); // 1 + (2 + 4) / 2

    // Now the reverse: the curve is missing and the product is readable, so identity gives 2 * 4 =
    // 8.
    content.RemoveValue("function");
    content.WriteObject("binaryFunction", Orvik::Serialization::CTypeSerializer(&GetProductFunction()));
    EXPECT_FALSE(read.DeSerialize(content));
    EXPECT_EQ(read.function.GetObject(), &GetIdentityFunction());
    EXPECT_EQ(read.GetValue(2.0f, 4.0f), 8.0f);
}
