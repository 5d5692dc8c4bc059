// Tests of the combinations of two curves, surfaces or constants: evaluation order, factory-made
// defaults, ownership through copies and SetFunctions, and stored forms with damaged members.
#include "Orvik/Math/FunctionsCombination.h"

#include "MathTestSupport.h"

#include "Orvik/Core/LookupTableTestSupport.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Math;
using OrvikTest::CLinearFunction;

namespace {

using FunctionsCombination = OrvikTest::CLiveCurvesTest;

template <class Combination, class I> std::unique_ptr<Combination> FactoryMade() {
    return std::unique_ptr<Combination>(
        static_cast<Combination*>(Orvik::Runtime::TObjectFactory<Combination, I>::GetInstance()->CreateObject(
            Combination::ClassId, I::InterfaceId)));
}

// The stored content of a combination, written by `combination` itself, for damaging.
template <class Combination>
std::unique_ptr<Orvik::Serialization::CMemDataObject> ContentOf(const Combination& combination) {
    // The tests overwrite or remove single named members of this content and then read it back, so
    // the rest of it stays a genuine stored form.
    auto content = std::make_unique<Orvik::Serialization::CMemDataObject>();
    // EXPECT_TRUE, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(combination.Serialize(*content));
    return content;
}

using CCurve = TLUTFunction<CSplineLookupTable>;

// The range 0 to 3 puts the four samples one apart, so sample i sits at x = i. Base 3 gives 3, 4,
// 7, 5 at x = 0, 1, 2, 3. Refilling with another base changes the values but neither the count nor
// the range, which the in-place assignment test depends on.
void FillCurve(CCurve& curve, float base) {
    OrvikTest::FillTable(curve.GetTable(), {base, base + 1.0f, base + 4.0f, base + 2.0f}, 0.0f, 3.0f);
}

} // namespace

// Difference and division are used because swapping their arguments changes the answer. With a sum
// or an average, members combined in the wrong order would pass unnoticed.
TEST_F(FunctionsCombination, TheFirstMemberIsTheCombineFunctionsFirstArgument) {
    // CLinearFunction(a, b) answers a + b * x, so at x = 3 the members give 0 + 2 * 3 = 6 and 1 +
    // 3 = 4. The final true hands all three objects to the combination, which is why the combine
    // function is a clone and not the shared instance.
    const CFunctionsCombination combination(new CLinearFunction(0, 2), new CLinearFunction(1, 1),
                                            GetDifferenceFunction().Clone(), true);
    EXPECT_EQ(combination.GetValue(3.0f), 2.0f); // 6 - 4

    // The three accessors return shared instances, so false is required here: the combination must
    // not delete them. At (2, 5) the members give 2 and 2 * 5 = 10, and 2 / 10 = 0.2; the other
    // order would give 5.
    const CBinaryFunctionsCombination surfaces(&GetXFunction(), &GetProductFunction(), &GetDivisionFunction(), false);
    EXPECT_EQ(surfaces.GetValue(2.0f, 5.0f), 0.2f);

    const CConstantsCombination constants(new CConstant(9), new CConstant(4), GetDifferenceFunction().Clone(), true);
    EXPECT_EQ(constants.GetValue(), 5.0f);
}

// Default curves and surfaces borrow the shared library instances, while default constants own
// their members. Code that takes a factory-made combination has to ask GetOwnsFunctions and cannot
// assume one answer for the three kinds.
TEST_F(FunctionsCombination, FactoryMadeCombinationsHoldTheirDefaults) {
    const auto curves = FactoryMade<CFunctionsCombination, IFunction>();
    const auto surfaces = FactoryMade<CBinaryFunctionsCombination, IBinaryFunction>();
    const auto constants = FactoryMade<CConstantsCombination, IConstant>();
    ASSERT_NE(curves, nullptr);
    ASSERT_NE(surfaces, nullptr);
    ASSERT_NE(constants, nullptr);
    // The average of x and x is x, so a default combination of curves acts as the identity, for
    // negative input too.
    for (float x : {-3.0f, 0.0f, 2.5f})
        EXPECT_EQ(curves->GetValue(x), x);
    // (1 + 4) / 2 = 2.5, and averaging equal member answers leaves that unchanged.
    EXPECT_EQ(surfaces->GetValue(1.0f, 4.0f), 2.5f);
    EXPECT_EQ(constants->GetValue(), 0.0f);

    EXPECT_EQ(curves->GetFunction1(), &GetIdentityFunction());
    EXPECT_EQ(curves->GetCombineFunction(), &GetAverageFunction());
    EXPECT_EQ(curves->GetOwnsFunctions(), 0);
    EXPECT_EQ(surfaces->GetFunction2(), &GetAverageFunction());
    EXPECT_EQ(surfaces->GetOwnsFunctions(), 0);
    EXPECT_EQ(constants->GetOwnsFunctions(), 1);
    // An owning combination deletes its combine function, so this must be a separate object of the
    // same class as the shared average. Hence the address has to differ while the type id agrees.
    EXPECT_NE(constants->GetCombineFunction(), &GetAverageFunction());
    EXPECT_STREQ(constants->GetCombineFunction()->GetTypeId(), GetAverageFunction().GetTypeId());
}

TEST_F(FunctionsCombination, DestroyingAFactoryMadeCombinationLeavesTheSharedInstances) {
    // The temporary pointer is reset at once, so the combination is gone before the next
    // statement. Its members are the shared instances, and an ownership flag wrongly set would
    // delete them here.
    FactoryMade<CFunctionsCombination, IFunction>().reset();
    FactoryMade<CBinaryFunctionsCombination, IBinaryFunction>().reset();
    // These read the shared objects again after both destructions. The rest of the program uses
    // the same instances, so the damage from a wrong delete would reach far beyond this test.
    EXPECT_EQ(GetIdentityFunction().GetValue(4.0f), 4.0f);
    EXPECT_EQ(GetAverageFunction().GetValue(1.0f, 3.0f), 2.0f);
}

TEST_F(FunctionsCombination, FactoriesCreateOnlyUnderTheirExactPair) {
    using Orvik::Runtime::CreateObject;
    // The wrong interface in each row belongs to another row's kind, so it is a real interface id
    // that merely does not fit the class. This shows that the pair is matched, not the class id
    // alone.
    const struct {
        const char* classId;
        const char* interfaceId;
        const char* wrongInterfaceId;
        void (*destroy)(void*); // deletes through the interface the object was made as
    } cases[] = {
        {"{FA439331-DF20-4e00-8922-1FEEE83F9B39}", IFunction::InterfaceId, IConstant::InterfaceId,
         [](void* object) { delete static_cast<IFunction*>(object); }},
        {"{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", IBinaryFunction::InterfaceId, IFunction::InterfaceId,
         [](void* object) { delete static_cast<IBinaryFunction*>(object); }},
        {"{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", IConstant::InterfaceId, IBinaryFunction::InterfaceId,
         [](void* object) { delete static_cast<IConstant*>(object); }},
    };
    // The ids are written out as literals above and compared here, so a change to a ClassId
    // constant fails the test instead of silently moving both sides of the comparison.
    EXPECT_STREQ(CFunctionsCombination::ClassId, cases[0].classId);
    EXPECT_STREQ(CBinaryFunctionsCombination::ClassId, cases[1].classId);
    EXPECT_STREQ(CConstantsCombination::ClassId, cases[2].classId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        // The result is an untyped pointer, so the type system cannot catch a wrong interface. If
        // this returns null, the destroy call below still does no harm, because deleting a null
        // pointer has no effect.
        void* asInterface = CreateObject(c.classId, c.interfaceId);
        EXPECT_NE(asInterface, nullptr);
        EXPECT_EQ(CreateObject(c.classId, c.wrongInterfaceId), nullptr);
        // Each of the three ids contains lowercase hexadecimal letters, such as the e in 4e00, so
        // uppercasing really yields another string. The lookup must then fail, which shows that
        // ids are compared with regard to case.
        std::string upper(c.classId);
        // The cast to unsigned char is needed because std::toupper has undefined behaviour for
        // negative values other than EOF, and plain char may be signed.
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(CreateObject(upper.c_str(), c.interfaceId), nullptr);
        c.destroy(asInterface);
    }
}

// A clone may outlive the objects its source borrowed, so it takes copies of the members and owns
// them, whatever the source's ownership flag says.
TEST_F(FunctionsCombination, CloningABorrowingCombinationGivesAnOwningCopy) {
    CLinearFunction first(1, 1), second(0, 3);
    const CFunctionsCombination borrowing(&first, &second, &GetSumFunction(), false);
    {
        const std::unique_ptr<IFunction> clone(borrowing.Clone());
        const auto& copy = dynamic_cast<const CFunctionsCombination&>(*clone);
        EXPECT_EQ(copy.GetOwnsFunctions(), 1);
        EXPECT_NE(copy.GetFunction1(), &first);
        EXPECT_NE(copy.GetCombineFunction(), &GetSumFunction());
        // At x = 2 the members give 1 + 2 = 3 and 3 * 2 = 6, and their sum is 9.
        EXPECT_EQ(clone->GetValue(2.0f), 9.0f);
        // Two local curves plus the clone's two copies. The cloned combine function is not a
        // CLinearFunction and does not enter the count.
        EXPECT_EQ(Live(), 4);
    }
    // Back to the two locals: the clone deleted its own copies. The borrowing source must still
    // answer from the originals.
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(borrowing.GetValue(2.0f), 9.0f);
}

TEST_F(FunctionsCombination, SetFunctionsReleasesOwnedMembersOnceAndThenBorrows) {
    CLinearFunction first(1, 0), second(2, 0);
    {
        CFunctionsCombination combination(new CLinearFunction(5, 0), new CLinearFunction(6, 0),
                                          GetSumFunction().Clone(), true);
        // Two locals and the two curves the combination owns.
        EXPECT_EQ(Live(), 4);
        // The owned members must be deleted exactly once and before the borrowed ones take their
        // place. The ownership flag has to drop in the same call, otherwise the destructor would
        // delete the stack objects first and second.
        combination.SetFunctions(&first, &second, &GetProductFunction());
        EXPECT_EQ(Live(), 2);
        EXPECT_EQ(combination.GetOwnsFunctions(), 0);
        // 1 * 2 = 2 shows that the combine function was exchanged as well; the former sum would
        // give 3.
        EXPECT_EQ(combination.GetValue(0.0f), 2.0f);
    }
    EXPECT_EQ(Live(), 2); // destroying the borrowing combination deleted nothing
}

// What is read back has no outside owner, so it must own its members even when the stored
// combination only borrowed them, as `surfaces` does.
TEST_F(FunctionsCombination, EveryKindRoundTripsThroughTheStoresAndOwnsWhatItRead) {
    const CFunctionsCombination curves(new CLinearFunction(1, 2), GetSquareFunction().Clone(),
                                       GetProductFunction().Clone(), true);
    // The coordinate order is reversed on purpose: y - x at (1, 5) is 4, and members read back in
    // swapped places would give -4.
    const CBinaryFunctionsCombination surfaces(&GetYFunction(), &GetXFunction(), &GetDifferenceFunction(), false);
    // Power also depends on the order: 1.5 to the power 2 is 2.25, while 2 to the power 1.5 is
    // about 2.83.
    const CConstantsCombination constants(new CConstant(1.5f), new CConstant(2.0f), GetPowerFunction().Clone(), true);
    for (const auto& read :
         {OrvikTest::RoundTripThroughMemory<IFunction>(&curves), OrvikTest::RoundTripThroughXml<IFunction>(&curves)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CFunctionsCombination::ClassId);
        EXPECT_EQ(read->GetValue(3.0f), 63.0f); // (1 + 2 * 3) * 3^2
        EXPECT_EQ(dynamic_cast<const CFunctionsCombination&>(*read).GetOwnsFunctions(), 1);
    }
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IBinaryFunction>(&surfaces),
                             OrvikTest::RoundTripThroughXml<IBinaryFunction>(&surfaces)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CBinaryFunctionsCombination::ClassId);
        EXPECT_EQ(read->GetValue(1.0f, 5.0f), 4.0f);
        EXPECT_EQ(dynamic_cast<const CBinaryFunctionsCombination&>(*read).GetOwnsFunctions(), 1);
    }
    for (const auto& read : {OrvikTest::RoundTripThroughMemory<IConstant>(&constants),
                             OrvikTest::RoundTripThroughXml<IConstant>(&constants)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetTypeId(), CConstantsCombination::ClassId);
        EXPECT_EQ(read->GetValue(), 2.25f);
    }
}

// A failed read still leaves a usable, owning combination: members that could be read are kept and
// the missing one is filled in. A false result therefore does not mean that the target is
// unchanged.
TEST_F(FunctionsCombination, AMissingCombineFunctionBecomesAnAverageCloneAndFailsTheRead) {
    const CFunctionsCombination stored(new CLinearFunction(0, 2), new CLinearFunction(0, 4), GetSumFunction().Clone(),
                                       true);
    const auto content = ContentOf(stored);
    content->RemoveValue("combineFunction");
    // The members 7 and 8 differ from the stored curves, so an answer built from leftovers would
    // stand out: their average is 7.5, not 3.
    CFunctionsCombination read(new CLinearFunction(7, 0), new CLinearFunction(8, 0), GetSumFunction().Clone(), true);
    EXPECT_FALSE(read.DeSerialize(*content));
    EXPECT_EQ(read.GetOwnsFunctions(), 1);
    EXPECT_NE(read.GetCombineFunction(), &GetAverageFunction());
    EXPECT_STREQ(read.GetCombineFunction()->GetTypeId(), GetAverageFunction().GetTypeId());
    EXPECT_EQ(read.GetValue(1.0f), 3.0f); // the average of 2 and 4
    EXPECT_EQ(Live(), 4);                 // the stored pair and the pair read; the old members went
}

TEST_F(FunctionsCombination, AnUnregisteredMemberBecomesItsDefaultAndFailsTheRead) {
    const CConstantsCombination stored(new CConstant(3), new CConstant(5), GetSumFunction().Clone(), true);
    const auto content = ContentOf(stored);
    // Replaces the second member with an object of a class the registry cannot create, while the
    // first member and the combine function stay readable.
    content->WriteObject("func2", OrvikTest::CStoredTypedObject(OrvikTest::kUnregisteredClassId));
    CConstantsCombination read;
    EXPECT_FALSE(read.DeSerialize(*content));
    ASSERT_NE(read.GetFunction2(), nullptr);
    EXPECT_EQ(read.GetFunction2()->GetValue(), 0.0f);
    // 3 + 0 = 3: the first constant and the sum were read, and the default constant contributes
    // nothing.
    EXPECT_EQ(read.GetValue(), 3.0f);

    // A surface where a curve is expected is not a curve either.
    const CFunctionsCombination curves(new CLinearFunction(0, 1), new CLinearFunction(0, 1), GetSumFunction().Clone(),
                                       true);
    const auto curveContent = ContentOf(curves);
    // The object stored here is of a class that can be created, but it takes two arguments. The
    // read must refuse it by interface, not just by whether the id is known.
    curveContent->WriteObject("func1", Orvik::Serialization::CTypeSerializer(&GetAverageFunction()));
    CFunctionsCombination readCurves;
    EXPECT_FALSE(readCurves.DeSerialize(*curveContent));
    // The stored curves answer x just as the identity does, so the value 2 + 2 = 4 below could not
    // tell a default from a wrongly accepted curve. The type id can.
    EXPECT_STREQ(readCurves.GetFunction1()->GetTypeId(), GetIdentityFunction().GetTypeId());
    EXPECT_EQ(readCurves.GetValue(2.0f), 4.0f);
}

TEST_F(FunctionsCombination, AMemberStoredAsNullReadsAsItsDefaultAndSucceeds) {
    const CFunctionsCombination stored(new CLinearFunction(0, 2), new CLinearFunction(0, 4), GetSumFunction().Clone(),
                                       true);
    const auto content = ContentOf(stored);
    // A null stored on purpose counts as valid content, unlike a missing or unreadable member, so
    // the default steps in and the read reports success.
    content->WriteObject("func1", Orvik::Serialization::CTypeSerializer(nullptr));
    CFunctionsCombination read;
    EXPECT_TRUE(read.DeSerialize(*content));
    ASSERT_NE(read.GetFunction1(), nullptr);
    EXPECT_NE(read.GetFunction1(), &GetIdentityFunction()); // a clone the combination owns
    EXPECT_EQ(read.GetValue(1.0f), 5.0f);                   // 1 + 4
}

TEST_F(FunctionsCombination, AssignsACombinationOfItsClassIntoItsOwnMembersWithoutAllocating) {
    CCurve first, second;
    FillCurve(first, 1.0f);
    FillCurve(second, 3.0f);
    const CFunctionsCombination source(&first, &second, &GetMaxFunction(), false);
    // Cloning gives an owning target whose members have the same classes and table sizes as the
    // source's, which is what lets the state be copied without new storage.
    const std::unique_ptr<IFunction> held(source.Clone());
    auto& target = dynamic_cast<CFunctionsCombination&>(*held);
    // Kept to prove by address that the assignment wrote into these objects and did not replace
    // them.
    const IFunction* members[] = {target.GetFunction1(), target.GetFunction2()};
    const IBinaryFunction* combine = target.GetCombineFunction();

    // The source borrows both curves, so it sees the new values at once, while the clone still
    // holds the old ones until it is assigned.
    FillCurve(first, 10.0f); // the source's curves move on, in place
    const OrvikTest::CAllocationCounter allocations;
    ASSERT_TRUE(target.AssignFrom(source));
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(target.GetFunction1(), members[0]);
    EXPECT_EQ(target.GetFunction2(), members[1]);
    EXPECT_EQ(target.GetCombineFunction(), combine);
    // The loop runs past both ends of the 0 to 3 range, so clamped positions are compared too.
    for (float x = -1.0f; x <= 4.0f; x += 0.25f)
        EXPECT_EQ(target.GetValue(x), source.GetValue(x)) << x;
    // Assigning a combination to itself must succeed and leave its members intact.
    EXPECT_TRUE(target.AssignFrom(target));
    // At x = 2 the refilled first curve gives 10 + 4 = 14 and the second 3 + 4 = 7, so the maximum
    // is 14. With the old first curve it would be 7.
    EXPECT_EQ(target.GetValue(2.0f), 14.0f);
}

TEST_F(FunctionsCombination, MembersThatCannotTakeTheStateInPlaceAreReplacedByClones) {
    CLinearFunction first(1, 1);
    CCurve second;
    FillCurve(second, 3.0f);
    const CFunctionsCombination source(&first, &second, &GetSumFunction(), false);
    // An owning target whose members are of other classes: each becomes a clone of the source's.
    CFunctionsCombination owning(new CLinearFunction(5, 0), new CLinearFunction(6, 0), GetProductFunction().Clone(),
                                 true);
    ASSERT_TRUE(owning.AssignFrom(source));
    EXPECT_EQ(Live(), 2); // the source's curve and the target's clone of it; the replaced ones went
    EXPECT_STREQ(owning.GetCombineFunction()->GetTypeId(), GetSumFunction().GetTypeId());
    EXPECT_NE(owning.GetFunction1(), &first);
    EXPECT_EQ(owning.GetValue(2.0f), source.GetValue(2.0f));

    // A borrowing target leaves what it borrowed alone and becomes owning.
    CLinearFunction lent(7, 0);
    // The same curve can stand in both places because this combination only borrows it and will
    // not delete it.
    CFunctionsCombination borrowing(&lent, &lent, &GetAverageFunction(), false);
    ASSERT_TRUE(borrowing.AssignFrom(source));
    // The clones taken from the source need an owner, so the flag changes together with the
    // members.
    EXPECT_EQ(borrowing.GetOwnsFunctions(), 1);
    EXPECT_NE(borrowing.GetFunction1(), &first);
    EXPECT_EQ(lent.GetValue(0.0f), 7.0f);
    // first, lent, and one clone of first in each of the two targets.
    EXPECT_EQ(Live(), 4);
    EXPECT_EQ(borrowing.GetValue(1.0f), source.GetValue(1.0f));
}

TEST_F(FunctionsCombination, RefusesAnyOtherClassAndStaysUnchanged) {
    CFunctionsCombination target(new CLinearFunction(1, 0), new CLinearFunction(2, 0), GetSumFunction().Clone(), true);
    CCurve curve;
    FillCurve(curve, 0.0f);
    // The argument is a curve as well, but not a combination, so there are no members to take. The
    // target keeps its own pair and still answers 1 + 2 = 3.
    EXPECT_FALSE(target.AssignFrom(curve));
    EXPECT_EQ(target.GetValue(0.0f), 3.0f);
    EXPECT_EQ(Live(), 2);

    CBinaryFunctionsCombination surface;
    // The shared maximum has the right interface but another class. The target must go on
    // borrowing its defaults, because turning owning without having cloned anything would make it
    // delete shared instances.
    EXPECT_FALSE(surface.AssignFrom(GetMaxFunction()));
    EXPECT_EQ(surface.GetOwnsFunctions(), 0);
}
