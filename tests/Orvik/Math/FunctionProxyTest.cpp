// Tests of the function proxies: shared defaults, retargeting with and without ownership, copies
// and the stored target with its damaged forms.
#include "Orvik/Math/FunctionProxy.h"

#include "MathTestSupport.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Math;
using OrvikTest::CLinearFunction;

namespace {

// Ownership flags for SetObject, plain ints because GetOwnership is compared with them. With 1 the
// proxy deletes its target when it is retargeted or ends; with 0 it leaves the target alone.
constexpr int kOwned = 1;
constexpr int kNotOwned = 0;

using FunctionProxy = OrvikTest::CLiveCurvesTest;

} // namespace

// Comparing addresses shows that a new proxy borrows the one shared default and holds no copy of
// it. The values follow from those defaults: identity gives -4.5 for -4.5, the average of 1 and 4
// is 2.5.
TEST_F(FunctionProxy, NewProxiesForwardToTheirSharedDefaults) {
    const CFunctionProxy curve;
    const CBinaryFunctionProxy surface;
    EXPECT_EQ(curve.function.GetObject(), &GetIdentityFunction());
    EXPECT_EQ(curve.function.GetOwnership(), kNotOwned);
    EXPECT_EQ(surface.function.GetObject(), &GetAverageFunction());
    EXPECT_EQ(curve.GetValue(-4.5f), -4.5f);
    EXPECT_EQ(surface.GetValue(1.0f, 4.0f), 2.5f);
}

// CLinearFunction(offset, slope) gives offset + slope * x, and Live() counts the test curves that
// exist, on the heap or on the stack.
TEST_F(FunctionProxy, RetargetingDeletesOnlyAnOwnedTargetOnce) {
    CFunctionProxy proxy;
    proxy.function.SetObject(new CLinearFunction(1, 1), kOwned); // the shared identity is not deleted
    EXPECT_EQ(proxy.GetValue(2.0f), 3.0f);
    EXPECT_EQ(Live(), 1);
    CLinearFunction shared(0, 10);
    proxy.function.SetObject(&shared, kNotOwned);
    // The owned curve 1 + x went with the retargeting, so the one still counted is `shared`.
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(proxy.GetValue(2.0f), 20.0f);
    proxy.function.SetObject(&GetIdentityFunction(), kNotOwned);
    EXPECT_EQ(Live(), 1); // the borrowed target lives on
    // The proxy has pointed at the identity twice, both times without owning it, so the shared
    // object must still answer.
    EXPECT_EQ(GetIdentityFunction().GetValue(6.0f), 6.0f);
}

// With two owners the target would be deleted twice, so just one proxy takes it with kOwned. The
// borrower must not be used once the owner has gone.
TEST_F(FunctionProxy, SeveralProxiesMayShareOneTargetThatOneOwns) {
    auto* target = new CLinearFunction(0, 3);
    {
        CFunctionProxy owner, borrower;
        owner.function.SetObject(target, kOwned);
        borrower.function.SetObject(target, kNotOwned);
        EXPECT_EQ(borrower.GetValue(2.0f), 6.0f);
        // Letting go of a borrowed target must not delete it: the owner still computes 0 + 3 * 2 =
        // 6 through it.
        borrower.function.SetObject(&GetIdentityFunction(), kNotOwned);
        EXPECT_EQ(owner.GetValue(2.0f), 6.0f);
    }
    // Both proxies have ended, and the owner deleted the heap curve.
    EXPECT_EQ(Live(), 0);
}

// A copy owns its own clone of the target even when the source proxy only borrows, so it does not
// depend on how long the original target lives.
TEST_F(FunctionProxy, CopiesOwnACloneOfTheTarget) {
    CLinearFunction target(1, 2);
    CFunctionProxy proxy;
    proxy.function.SetObject(&target, kNotOwned);
    {
        const std::unique_ptr<IFunction> clone(proxy.Clone());
        const auto& copy = dynamic_cast<const CFunctionProxy&>(*clone);
        EXPECT_NE(copy.function.GetObject(), &target);
        EXPECT_EQ(copy.function.GetOwnership(), kOwned);
        EXPECT_EQ(clone->GetValue(1.0f), 3.0f);
        // The stack curve and the clone inside the copied proxy.
        EXPECT_EQ(Live(), 2);
    }
    EXPECT_EQ(Live(), 1);
    // The shared default can be cloned too: the copied surface still averages, (2 + 4) / 2 = 3.
    const CBinaryFunctionProxy surface;
    const std::unique_ptr<IBinaryFunction> surfaceClone(surface.Clone());
    EXPECT_EQ(surfaceClone->GetValue(2.0f, 4.0f), 3.0f);
}

// The curve proxy stores a target it owns, the surface proxy one it borrows. After reading, 1 + 2
// * 2 = 5 and 2 to the power of 3 = 8 show that the target came back and not the default, which
// would give 2 and 2.5.
TEST_F(FunctionProxy, TheTargetRoundTripsThroughTheStores) {
    CFunctionProxy proxy;
    proxy.function.SetObject(new CLinearFunction(1, 2), kOwned);
    CBinaryFunctionProxy surface;
    surface.function.SetObject(&GetPowerFunction(), kNotOwned);
    for (const auto& read :
         {OrvikTest::RoundTripThroughMemory<IFunction>(&proxy), OrvikTest::RoundTripThroughXml<IFunction>(&proxy)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CFunctionProxy::ClassId);
        EXPECT_EQ(read->GetValue(2.0f), 5.0f);
        // Reading creates a new target object, which the proxy that read it has to delete.
        EXPECT_EQ(dynamic_cast<const CFunctionProxy&>(*read).function.GetOwnership(), kOwned);
    }
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IBinaryFunction>(&surface),
                             OrvikTest::RoundTripThroughXml<IBinaryFunction>(&surface)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CBinaryFunctionProxy::ClassId);
        EXPECT_EQ(read->GetValue(2.0f, 3.0f), 8.0f);
    }
}

// A stored null is a valid state and reads as true; a missing or unusable target reads as false.
// In both cases the proxy ends up on the shared default, so it can be called whatever the result
// was.
TEST_F(FunctionProxy, ATargetThatCannotBeReadGivesTheSharedDefault) {
    const struct {
        const char* name;
        bool writeValue;
        const char* type; // null: stored as a null object
        bool expectedResult;
    } cases[] = {
        {"stored as null", true, nullptr, true},
        {"missing", false, nullptr, false},
        {"unregistered class", true, OrvikTest::kUnregisteredClassId, false},
        {"a surface class", true, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Orvik::Serialization::CMemDataObject content;
        // The null type means a stored null only where a value is written at all; the "missing"
        // case leaves the content empty.
        if (c.writeValue && c.type == nullptr)
            content.WriteObject("value", Orvik::Serialization::CTypeSerializer(nullptr));
        else if (c.writeValue)
            content.WriteObject("value", OrvikTest::CStoredTypedObject(c.type));
        CFunctionProxy proxy;
        // An owned target from before the read: Live() falling to 0 below shows that it is
        // released even when the read fails.
        proxy.function.SetObject(new CLinearFunction(5, 0), kOwned);
        EXPECT_EQ(proxy.DeSerialize(content), c.expectedResult);
        EXPECT_EQ(proxy.function.GetObject(), &GetIdentityFunction());
        EXPECT_EQ(proxy.function.GetOwnership(), kNotOwned);
        EXPECT_EQ(Live(), 0);
    }
    Orvik::Serialization::CMemDataObject nullTarget;
    nullTarget.WriteObject("value", Orvik::Serialization::CTypeSerializer(nullptr));
    CBinaryFunctionProxy surface;
    // Starts from a target other than the default, so that the return to the average is visible.
    surface.function.SetObject(&GetProductFunction(), kNotOwned);
    EXPECT_TRUE(surface.DeSerialize(nullTarget));
    EXPECT_EQ(surface.function.GetObject(), &GetAverageFunction());
}

// An object is made only if the class id and the interface id belong together; a curve proxy asked
// for as a surface, or the reverse, gives null.
TEST_F(FunctionProxy, FactoriesCreateOnlyUnderTheirExactPair) {
    EXPECT_STREQ(CFunctionProxy::ClassId, "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}");
    EXPECT_STREQ(CBinaryFunctionProxy::ClassId, "{3F409A8F-20F5-4531-80DA-99441215C125}");
    const std::unique_ptr<IFunction> curve(
        static_cast<IFunction*>(Orvik::Runtime::CreateObject(CFunctionProxy::ClassId, IFunction::InterfaceId)));
    const std::unique_ptr<IBinaryFunction> surface(static_cast<IBinaryFunction*>(
        Orvik::Runtime::CreateObject(CBinaryFunctionProxy::ClassId, IBinaryFunction::InterfaceId)));
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(surface, nullptr);
    // Objects from the factory start on the same defaults as constructed ones: 3 stays 3, and (3 +
    // 5) / 2 = 4.
    EXPECT_EQ(curve->GetValue(3.0f), 3.0f);
    EXPECT_EQ(surface->GetValue(3.0f, 5.0f), 4.0f);
    EXPECT_EQ(Orvik::Runtime::CreateObject(CFunctionProxy::ClassId, IBinaryFunction::InterfaceId), nullptr);
    EXPECT_EQ(Orvik::Runtime::CreateObject(CBinaryFunctionProxy::ClassId, IFunction::InterfaceId), nullptr);
}
