// Tests of the composition of a curve with a constant: evaluation, factory-made state, copies and
// the stored members with their defaults.
#include "Orvik/Math/ConstantComposition.h"

#include "MathTestSupport.h"

#include "Orvik/Math/Constant.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Math;

TEST(ConstantComposition, AppliesTheCurveToTheConstant) {
    // The composition takes over both heap objects, so nothing here deletes them. Its value is the
    // curve applied to the constant: 3 * 3 = 9.
    const CConstantComposition composition(GetSquareFunction().Clone(), new CConstant(3.0f));
    EXPECT_EQ(composition.GetValue(), 9.0f);
    const std::unique_ptr<IConstant> clone(composition.Clone());
    // A clone must hold a constant of its own. If both compositions owned the same object, it
    // would be deleted twice when the test ends.
    EXPECT_NE(dynamic_cast<const CConstantComposition&>(*clone).constFunction.GetObject(),
              composition.constFunction.GetObject());
    EXPECT_EQ(clone->GetValue(), 9.0f);
}

TEST(ConstantComposition, AFactoryMadeCompositionOwnsAnIdentityCloneOfZero) {
    const std::unique_ptr<IConstant> made(static_cast<IConstant*>(
        Orvik::Runtime::CreateObject("{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", IConstant::InterfaceId)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetValue(), 0.0f);
    const auto& composition = dynamic_cast<const CConstantComposition&>(*made);
    // The factory-made composition owns its function and will delete it, so it must hold a clone
    // and not the shared identity instance.
    EXPECT_NE(composition.function.GetObject(), &GetIdentityFunction());
    EXPECT_EQ(composition.function.GetOwnership(), 1);
    EXPECT_EQ(composition.constFunction.GetOwnership(), 1);
    // The class is not offered under the curve interface. Null is the only sign of a mismatch,
    // because the callers' static_cast cannot check what kind of object it gets.
    EXPECT_EQ(Orvik::Runtime::CreateObject(CConstantComposition::ClassId, IFunction::InterfaceId), nullptr);
}

TEST(ConstantComposition, RoundTripsThroughTheStores) {
    const CConstantComposition composition(GetNegateFunction().Clone(), new CConstant(2.5f));
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IConstant>(&composition),
                             OrvikTest::RoundTripThroughXml<IConstant>(&composition)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CConstantComposition::ClassId);
        EXPECT_EQ(read->GetValue(), -2.5f);
    }
}

TEST(ConstantComposition, AMissingConstantBecomesAnOwnedZeroAndFailsTheRead) {
    const CConstantComposition stored(new OrvikTest::CLinearFunction(1, 1), new CConstant(2.5f));
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(stored.Serialize(content));
    // Only the constant goes missing; the stored function x + 1 stays in the content.
    content.RemoveValue("constFunction");
    CConstantComposition read(GetSquareFunction().Clone(), new CConstant(4.0f));
    // The read reports failure and yet replaces both members. Had the old ones stayed, the value
    // would be 4 * 4 = 16; with the new function and a zero constant it is 1.
    EXPECT_FALSE(read.DeSerialize(content));
    EXPECT_EQ(read.GetValue(), 1.0f); // 1 + 0
    EXPECT_EQ(read.constFunction.GetOwnership(), 1);

    // A stored null differs from a missing value: the read succeeds and falls back to the
    // defaults. The function is then the shared identity instance itself, not a clone as in the
    // factory-made object, and identity of 0 gives 0.
    content.WriteObject("function", Orvik::Serialization::CTypeSerializer(nullptr));
    content.WriteObject("constFunction", Orvik::Serialization::CTypeSerializer(nullptr));
    EXPECT_TRUE(read.DeSerialize(content));
    EXPECT_EQ(read.function.GetObject(), &GetIdentityFunction());
    EXPECT_EQ(read.GetValue(), 0.0f);
}
