// Tests of the constant curves and surfaces: value, SetValue, factory-made state and stored form.
#include "Orvik/Math/ConstantFunction.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Orvik::Math;

TEST(ConstantFunction, IgnoresItsVariablesUntilItsValueIsSet) {
    CConstantFunction curve(2.5f);
    CConstantBinaryFunction surface(2.5f);
    // NaN spreads through arithmetic, so even a formula like 0 * x + 2.5 would return NaN. Getting
    // exactly 2.5 shows that the variables play no part in the result.
    for (float x : {0.0f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(curve.GetValue(x), 2.5f);
        EXPECT_EQ(surface.GetValue(x, -x), 2.5f);
    }
    curve.SetValue(-1.0f);
    surface.SetValue(-1.0f);
    EXPECT_EQ(curve.GetValue(3.0f), -1.0f);
    EXPECT_EQ(surface.GetValue(3.0f, 4.0f), -1.0f);
    const std::unique_ptr<IFunction> clone(curve.Clone());
    // The original changes after it was cloned; the clone must keep the -1 it had at that moment,
    // which shows that the two share no state.
    curve.SetValue(7.0f);
    EXPECT_EQ(clone->GetValue(0.0f), -1.0f);
}

TEST(ConstantFunction, FactoryMadeConstantsAreZero) {
    // The type in the cast must match the interface id that is asked for, since the cast itself
    // checks nothing.
    const std::unique_ptr<IFunction> curve(static_cast<IFunction*>(
        Orvik::Runtime::CreateObject("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", IFunction::InterfaceId)));
    const std::unique_ptr<IBinaryFunction> surface(static_cast<IBinaryFunction*>(
        Orvik::Runtime::CreateObject("{D21815E0-885C-4996-B493-90E08E953055}", IBinaryFunction::InterfaceId)));
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(curve->GetValue(5.0f), 0.0f);
    EXPECT_EQ(surface->GetValue(5.0f, 6.0f), 0.0f);
    // Curve and surface are registered separately: asking for one under the interface of the other
    // gives null and not an object of the wrong shape.
    EXPECT_EQ(Orvik::Runtime::CreateObject(CConstantFunction::ClassId, IBinaryFunction::InterfaceId), nullptr);
    EXPECT_EQ(Orvik::Runtime::CreateObject(CConstantBinaryFunction::ClassId, IFunction::InterfaceId), nullptr);
}

TEST(ConstantFunction, StoresItsValueAsOneFloat) {
    // 0.1 has no exact binary form, so the exact comparison after the XML trip holds only if the
    // text keeps enough digits to restore the same float.
    const CConstantFunction curve(0.1f);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(curve.Serialize(content));
    EXPECT_EQ(content.GetValuesCount(), 1);
    for (const auto& read :
         {OrvikTest::RoundTripThroughMemory<IFunction>(&curve), OrvikTest::RoundTripThroughXml<IFunction>(&curve)}) {
        // Stops the test before a null result is used by the checks below.
        ASSERT_NE(read, nullptr);
        // The stored form has to carry the class as well as the number, because the reader is
        // asked only for the interface and must pick the class itself.
        EXPECT_STREQ(read->GetTypeId(), CConstantFunction::ClassId);
        EXPECT_EQ(read->GetValue(9.0f), 0.1f);
    }
    const CConstantBinaryFunction surface(-3.5f);
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IBinaryFunction>(&surface),
                             OrvikTest::RoundTripThroughXml<IBinaryFunction>(&surface)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CConstantBinaryFunction::ClassId);
        EXPECT_EQ(read->GetValue(1.0f, 2.0f), -3.5f);
    }
}

TEST(ConstantFunction, AFailedReadLeavesTheValue) {
    // Both start at values other than 0, the factory default, so a failed read that reset them to
    // zero would show up here.
    CConstantFunction curve(4.0f);
    CConstantBinaryFunction surface(5.0f);
    // Content without values makes the read return false, and the value must then stay as it was.
    const Orvik::Serialization::CMemDataObject empty;
    EXPECT_FALSE(curve.DeSerialize(empty));
    EXPECT_FALSE(surface.DeSerialize(empty));
    EXPECT_EQ(curve.GetValue(0.0f), 4.0f);
    EXPECT_EQ(surface.GetValue(0.0f, 0.0f), 5.0f);
}
