// Tests of the plain constant: value, clone, factory-made state and stored form.
#include "Orvik/Math/Constant.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Math;

TEST(Constant, HoldsItsValueAndClonesIntoADistinctObject) {
    CConstant constant(2.5f);
    EXPECT_EQ(constant.GetValue(), 2.5f);
    const std::unique_ptr<IConstant> clone(constant.Clone());
    EXPECT_NE(clone.get(), &constant);
    EXPECT_EQ(clone->GetValue(), 2.5f);
    // Changing the original after cloning separates the two: it becomes -1 while the clone keeps
    // 2.5.
    constant.SetValue(-1.0f);
    EXPECT_EQ(constant.GetValue(), -1.0f);
    EXPECT_EQ(clone->GetValue(), 2.5f);
}

TEST(Constant, IsStoredAsOneFloatValue) {
    const CConstant constant(2.5f);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(constant.Serialize(content));
    EXPECT_EQ(content.GetValuesCount(), 1);
    // Starts at 0 so that the 2.5 checked below can only have come from the content. ReadFloat
    // also pins the name "value", which a reader of stored data depends on.
    float stored = 0.0f;
    EXPECT_TRUE(content.ReadFloat("value", stored));
    EXPECT_EQ(stored, 2.5f);

    // A registry-made constant starts at 0, so the 2.5 found after the read must come from
    // DeSerialize.
    const std::unique_ptr<IConstant> read(
        static_cast<IConstant*>(Orvik::Runtime::CreateObject(CConstant::ClassId, IConstant::InterfaceId)));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->DeSerialize(content));
    EXPECT_EQ(read->GetValue(), 2.5f);
}

TEST(Constant, RegistryMadeConstantsAreZeroUnderEitherPair) {
    // The id is compared with a literal because stored objects are found again by it; a changed id
    // would leave older content unreadable.
    EXPECT_STREQ(CConstant::ClassId, "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}");
    // The class id may also serve as the interface id. The pointer then has to be cast to the
    // class, while the second pair below is cast to the interface.
    const std::unique_ptr<CConstant> asClass(
        static_cast<CConstant*>(Orvik::Runtime::CreateObject(CConstant::ClassId, CConstant::ClassId)));
    const std::unique_ptr<IConstant> asInterface(
        static_cast<IConstant*>(Orvik::Runtime::CreateObject(CConstant::ClassId, IConstant::InterfaceId)));
    ASSERT_NE(asClass, nullptr);
    ASSERT_NE(asInterface, nullptr);
    EXPECT_EQ(asClass->GetValue(), 0.0f);
    EXPECT_EQ(asInterface->GetValue(), 0.0f);
    // A constant is not a curve, so this pair gives null.
    EXPECT_EQ(Orvik::Runtime::CreateObject(CConstant::ClassId, IFunction::InterfaceId), nullptr);
}

TEST(Constant, RoundTripsThroughTheStoresWithItsClass) {
    // -0.1 is not exact in binary, so equality after the trips shows that neither store loses
    // digits or the sign.
    const CConstant constant(-0.1f);
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IConstant>(&constant),
                             OrvikTest::RoundTripThroughXml<IConstant>(&constant)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CConstant::ClassId);
        EXPECT_EQ(read->GetValue(), -0.1f);
    }
}

TEST(Constant, AFailedReadLeavesTheValue) {
    // 4 differs from the default 0, so a read that cleared the value before failing would be
    // noticed.
    CConstant constant(4.0f);
    const Orvik::Serialization::CMemDataObject empty;
    EXPECT_FALSE(constant.DeSerialize(empty));
    EXPECT_EQ(constant.GetValue(), 4.0f);
}
