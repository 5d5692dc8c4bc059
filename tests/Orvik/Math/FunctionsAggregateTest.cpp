// Tests of the function aggregates: folds and composition order, member ownership through
// SetFunction, SetCount, copies, assignment and in-place assignment, the stored member list and its damaged forms, and
// operations kept by value in a dynamic vector.
#include "Orvik/Math/FunctionsAggregate.h"

#include "FloatExpectations.h"
#include "MathTestSupport.h"
#include "Support/AllocationCounter.h"

#include "Orvik/Core/LookupTableTestSupport.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace Orvik::Math;
using namespace Orvik::Math::FunctionsLibrary;
using OrvikTest::CLinearFunction;
using OrvikTest::FloatMatches;
using OrvikTest::NewConstantCurve;

namespace {

using CSum = TFunctionsOperation<Sum>;
using CProduct = TFunctionsOperation<Product>;
using CDifference = TFunctionsOperation<Difference>;
using CDivision = TFunctionsOperation<Division>;

// Expected results of divisions by zero. The NaN also marks an empty slot in FillConstants, so a
// NaN constant cannot be used as a member there.
constexpr float kAggregateInf = std::numeric_limits<float>::infinity();
constexpr float kAggregateNaN = std::numeric_limits<float>::quiet_NaN();

// Fills an owning aggregate with constant curves; NaN stands for an empty slot.
template <class Aggregate> void FillConstants(Aggregate& aggregate, std::initializer_list<float> values) {
    // The slots must exist before they are filled, because SetFunction ignores an index outside
    // them.
    aggregate.SetCount(static_cast<int>(values.size()));
    int index = 0;
    for (float value : values) {
        // The new curve is handed to the aggregate, which must have been constructed as owning; a
        // borrowing one would leave it undeleted.
        aggregate.SetFunction(index++, std::isnan(value) ? nullptr : NewConstantCurve(value));
    }
}

using FunctionsAggregate = OrvikTest::CLiveCurvesTest;

// The stored form of a member list written value by value, so tests can damage it.
class CStoredItem : public Orvik::Serialization::ISerialize {
public:
    // With a null type the function is stored the regular way, and a null function then becomes a
    // stored null. With a type given, the function is ignored and an item claiming that class id
    // is written by hand.
    CStoredItem(const char* type, const IFunction* function) : m_type(type), m_function(function) {}
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        if (m_type == nullptr)
            return Orvik::Serialization::CTypeSerializer(m_function).Serialize(stream);
        // Writes the layout of a stored object by hand. The content is that of a real default
        // curve, so the class id is the part of the item that can be wrong.
        stream.WriteBool("isNull", false);
        stream.WriteString("type", m_type);
        const OrvikTest::CLinearFunction content;
        return stream.WriteObject("content", content);
    }

private:
    const char* m_type;
    // Borrowed: the curve must live until the item has been serialized, also through copies of the
    // item.
    const IFunction* m_function;
};

// Writes the count it was given and not the number of its items, so the two can disagree, as in a
// list that claims 4 items and holds 2.
class CStoredList : public Orvik::Serialization::ISerialize {
public:
    explicit CStoredList(int count) : m_count(count) {}
    void Add(const CStoredItem& item) { m_items.push_back(item); }
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        stream.WriteInt("itemCount", m_count);
        // Items are named by their decimal index from item0 on, the names under which an aggregate
        // stores its members.
        for (size_t i = 0; i < m_items.size(); ++i)
            stream.WriteObject(("item" + std::to_string(i)).c_str(), m_items[i]);
        return true;
    }

private:
    int m_count;
    std::vector<CStoredItem> m_items;
};

// Whether a stream holds an object value of a name.
class CAnyObject : public Orvik::Serialization::IDeSerialize {
public:
    // Accepts any content without looking at it, so the result of ReadObject depends on whether an
    // object of that name is there.
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return true; }
};

} // namespace

// The first slot is the starting value and the rest are applied from left to right: 3 + 4 + 5 =
// 12, 3 * 4 * 5 = 60, 3 - 4 - 5 = -6 and 3 / 4 / 5 = 0.15. The members are constant, so x must
// make no difference.
TEST_F(FunctionsAggregate, OperationsFoldTheirMembersInSlotOrder) {
    CSum sum(0, true);
    CProduct product(0, true);
    CDifference difference(0, true);
    CDivision division(0, true);
    FillConstants(sum, {3, 4, 5});
    FillConstants(product, {3, 4, 5});
    FillConstants(difference, {3, 4, 5});
    FillConstants(division, {3, 4, 5});
    for (float x : {-1.0f, 0.0f, 2.0f}) {
        EXPECT_EQ(sum.GetValue(x), 12.0f);
        EXPECT_EQ(product.GetValue(x), 60.0f);
        EXPECT_EQ(difference.GetValue(x), -6.0f);
        // 0.15 has no exact binary form, hence the tolerance; the other three results are whole
        // numbers and compare exactly.
        EXPECT_TRUE(FloatMatches(division.GetValue(x), 0.15f, 1e-6f));
    }
}

// An empty product gives 0 and not the neutral 1. Slots that exist but are all null count as empty
// too, as the division with three slots and the composition with two show.
TEST_F(FunctionsAggregate, EmptyOperationsGiveZeroAndAnEmptyCompositionGivesX) {
    for (float x : {-2.0f, 0.0f, 7.5f}) {
        EXPECT_EQ(CSum().GetValue(x), 0.0f);
        EXPECT_EQ(CProduct().GetValue(x), 0.0f);
        EXPECT_EQ(CDivision(3, false).GetValue(x), 0.0f);
        EXPECT_EQ(CFunctionsComposition().GetValue(x), x);
        EXPECT_EQ(CFunctionsComposition(2, false).GetValue(x), x);
    }
}

// A null first slot leaves the starting value at 0, and the next member is not promoted to take
// its place: 0 - 4 - 5 = -9, not 4 - 5 = -1, and 0 * 4 * 5 = 0, not 20. A null slot further on is
// skipped, so 1 and 5 sum to 6.
TEST_F(FunctionsAggregate, ANullFirstSlotStartsTheFoldFromZero) {
    const float kEmpty = kAggregateNaN;
    const struct {
        const char* name;
        // The operations are different classes; their common base lets one table hold them and
        // lets FillConstants fill them.
        std::unique_ptr<TNFunctionsAggregate<IFunction>> aggregate;
        std::initializer_list<float> members;
        float expected;
    } cases[] = {
        {"difference", std::make_unique<CDifference>(0, true), {kEmpty, 4, 5}, -9.0f},
        {"product", std::make_unique<CProduct>(0, true), {kEmpty, 4, 5}, 0.0f},
        {"sum skips a middle gap", std::make_unique<CSum>(0, true), {1, kEmpty, 5}, 6.0f},
        {"division by zero", std::make_unique<CDivision>(0, true), {1, 0}, kAggregateInf},
        {"negative division by zero", std::make_unique<CDivision>(0, true), {-1, 0}, -kAggregateInf},
        {"zero by zero", std::make_unique<CDivision>(0, true), {0, 0}, kAggregateNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillConstants(*c.aggregate, c.members);
        // One case expects NaN, which EXPECT_EQ would reject because NaN is unequal to itself.
        EXPECT_TRUE(FloatMatches(c.aggregate->GetValue(1.0f), c.expected));
    }
}

// The result of one slot is the x of the next: (3 + 1) * 2 = 8. The opposite order would give 2 *
// 3 + 1 = 7. The null slot between them passes its input on unchanged.
TEST_F(FunctionsAggregate, CompositionAppliesTheFirstSlotFirst) {
    CFunctionsComposition composition(3, true);
    composition.SetFunction(0, new CLinearFunction(1.0f, 1.0f)); // x + 1
    composition.SetFunction(2, new CLinearFunction(0.0f, 2.0f)); // 2x, after an empty slot
    EXPECT_EQ(composition.GetValue(3.0f), 8.0f);
}

TEST_F(FunctionsAggregate, GetValueAllocatesNothing) {
    CSum sum(0, true);
    FillConstants(sum, {1, 2, 3});
    CFunctionsComposition composition(2, false);
    composition.SetFunction(0, &GetSquareFunction());
    // Counting starts here, after the aggregates are set up, so only the two evaluations fall
    // under it.
    const OrvikTest::CAllocationCounter allocations;
    EXPECT_EQ(sum.GetValue(0.0f), 6.0f);
    // The square of 3, passed through the empty second slot.
    EXPECT_EQ(composition.GetValue(3.0f), 9.0f);
    EXPECT_EQ(allocations.Count(), 0);
}

// Shrinking an owning aggregate deletes the members it cuts off, while a borrowing one just
// forgets them.
TEST_F(FunctionsAggregate, SetCountDeletesOnlyOwnedMembersItCutsOff) {
    {
        CSum owning(0, true);
        FillConstants(owning, {3, 4, 5});
        ASSERT_EQ(Live(), 3);
        owning.SetCount(1);
        EXPECT_EQ(Live(), 1);
        EXPECT_EQ(owning.GetCount(), 1);
        // Growing again adds null slots. Pointers left over from the cut members would dangle
        // here, since those curves have been deleted.
        owning.SetCount(3);
        EXPECT_EQ(owning.GetCount(), 3);
        EXPECT_EQ(owning.GetFunction(1), nullptr);
        EXPECT_EQ(owning.GetFunction(2), nullptr);
        EXPECT_EQ(owning.GetValue(0.0f), 3.0f);
    }
    // The destructor released the one member that was left.
    EXPECT_EQ(Live(), 0);

    CLinearFunction kept[3] = {CLinearFunction(3, 0), CLinearFunction(4, 0), CLinearFunction(5, 0)};
    CSum borrowing(3, false);
    for (int i = 0; i < 3; ++i)
        borrowing.SetFunction(i, &kept[i]);
    // Slots 1 and 2 are cut, but their curves are stack objects that the aggregate does not own,
    // so all three stay alive.
    borrowing.SetCount(1);
    EXPECT_EQ(Live(), 3);
    EXPECT_EQ(borrowing.GetValue(0.0f), 3.0f);
}

// With two slots the valid indexes are 0 and 1, so 2 lies just past the end and -1 just before the
// start. The call does not grow the aggregate, and the caller keeps the function it passed, even
// though the aggregate is an owning one.
TEST_F(FunctionsAggregate, SetFunctionOutsideTheSlotsChangesNothing) {
    CSum sum(0, true);
    FillConstants(sum, {3, 4});
    CLinearFunction outsider(9, 0);
    sum.SetFunction(2, &outsider);
    sum.SetFunction(-1, &outsider);
    EXPECT_EQ(sum.GetCount(), 2);
    EXPECT_EQ(sum.GetValue(0.0f), 7.0f);
    EXPECT_EQ(Live(), 3); // the outsider was neither kept nor deleted
}

// Replacing the 3 by a 10 deletes the 3, so two curves stay alive and the sum becomes 10 + 4 = 14.
TEST_F(FunctionsAggregate, SetFunctionDeletesTheReplacedOwnedMemberButNotTheOneGivenAgain) {
    CSum sum(0, true);
    FillConstants(sum, {3, 4});
    sum.SetFunction(0, NewConstantCurve(10));
    EXPECT_EQ(Live(), 2);
    const IFunction* same = sum.GetFunction(1);
    // Deleting the old member first would leave the slot pointing at a dead object here, because
    // the old and the new member are the same.
    sum.SetFunction(1, same);
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(sum.GetValue(0.0f), 14.0f);
}

// The source borrows, yet both its copy and its clone own their members. Slots keep their
// positions, the null one in the middle included.
TEST_F(FunctionsAggregate, CopiesOwnClonesWhateverTheSourceOwns) {
    CLinearFunction kept[2] = {CLinearFunction(3, 0), CLinearFunction(4, 0)};
    CProduct borrowing(3, false);
    borrowing.SetFunction(0, &kept[0]);
    borrowing.SetFunction(2, &kept[1]);
    {
        const CProduct copy(borrowing);
        EXPECT_EQ(copy.GetOwnsFunctions(), 1);
        EXPECT_EQ(copy.GetCount(), 3);
        EXPECT_EQ(copy.GetFunction(1), nullptr);
        EXPECT_NE(copy.GetFunction(0), &kept[0]);
        EXPECT_EQ(copy.GetValue(1.0f), 12.0f);
        const std::unique_ptr<IFunction> clone(borrowing.Clone());
        EXPECT_STREQ(clone->GetTypeId(), CProduct::ClassId);
        EXPECT_EQ(clone->GetValue(1.0f), 12.0f);
        // Two originals, two clones in the copy and two in the clone.
        EXPECT_EQ(Live(), 6);
    }
    // Both copies have deleted their members; the borrowed originals are untouched and the source
    // still gives 3 * 4 = 12.
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(borrowing.GetValue(1.0f), 12.0f);
}

TEST_F(FunctionsAggregate, AssignmentGivesTheTargetOwnedClonesAndReleasesItsOwnMembers) {
    CSum source(0, true);
    FillConstants(source, {3, 4, 5});
    CSum target(0, true);
    FillConstants(target, {100});
    // The target's own curve of 100 has to be deleted here, or Live() would be 7 below instead of
    // 6: three members of the source and three clones.
    target = source;
    EXPECT_EQ(target.GetCount(), 3);
    EXPECT_EQ(target.GetOwnsFunctions(), 1);
    EXPECT_NE(target.GetFunction(0), source.GetFunction(0));
    EXPECT_EQ(target.GetValue(0.0f), 12.0f);
    EXPECT_EQ(Live(), 6);

    // A default-constructed aggregate borrows; the assignment must switch it to owning, or its
    // clones would not be deleted.
    CSum empty;
    empty = source;
    EXPECT_EQ(empty.GetValue(0.0f), 12.0f);
    EXPECT_EQ(empty.GetOwnsFunctions(), 1);
}

// Self-assignment is no empty operation: it replaces the members by owned clones like any other
// assignment, so a borrowing aggregate becomes owning. The clones must exist before the old
// members are released, because source and target are the same slots.
TEST_F(FunctionsAggregate, SelfAssignmentKeepsTheMembersAsOwnedClones) {
    CSum owning(0, true);
    FillConstants(owning, {3, 4, 5});
    const IFunction* before = owning.GetFunction(0);
    // Assigning through a reference is still a self-assignment, but does not set off the compiler
    // warning that `owning = owning` can.
    CSum& alias = owning;
    owning = alias;
    EXPECT_EQ(owning.GetCount(), 3);
    EXPECT_EQ(owning.GetOwnsFunctions(), 1);
    EXPECT_EQ(owning.GetValue(0.0f), 12.0f);
    EXPECT_EQ(Live(), 3);
    // No comparison with the new member is made: its memory may have been reused for one of the
    // clones, so the addresses could be equal or different.
    static_cast<void>(before); // the old member was released after it had been cloned

    CLinearFunction kept(7, 0);
    CFunctionsComposition borrowing(1, false);
    borrowing.SetFunction(0, &kept);
    CFunctionsComposition& borrowedAlias = borrowing;
    borrowing = borrowedAlias;
    EXPECT_EQ(borrowing.GetOwnsFunctions(), 1);
    EXPECT_NE(borrowing.GetFunction(0), &kept);
    EXPECT_EQ(borrowing.GetValue(0.0f), 7.0f);
    EXPECT_EQ(Live(), 5); // three sum members, the kept curve and the composition's clone
}

// The vector's elements have to survive growth through copy assignment alone. The expected values
// stay the same throughout: 2 * 3 = 6 for the product and 10 - 4 = 6 for the difference.
TEST_F(FunctionsAggregate, OperationsKeptByValueGrowThroughCopyAssignment) {
    // New elements are empty and borrowing; the members of the first ones are kept alive here.
    CLinearFunction factors[2] = {CLinearFunction(2, 0), CLinearFunction(3, 0)};
    CLinearFunction terms[2] = {CLinearFunction(10, 0), CLinearFunction(4, 0)};
    Orvik::Core::TDynamicVector<CProduct> products(1);
    Orvik::Core::TDynamicVector<CDifference> differences(1);
    EXPECT_EQ(products.data[0].GetCount(), 0);
    EXPECT_EQ(products.data[0].GetOwnsFunctions(), 0);
    products.data[0].SetCount(2);
    differences.data[0].SetCount(2);
    for (int i = 0; i < 2; ++i) {
        // The members are lent from the arrays above, so at this point the elements still borrow.
        products.data[0].SetFunction(i, &factors[i]);
        differences.data[0].SetFunction(i, &terms[i]);
    }

    // Grows one element at a time, so that growth is checked at each size from 2 to 9.
    for (int size = 2; size <= 9; ++size) {
        SCOPED_TRACE(size);
        products.SetSize(size, false);
        differences.SetSize(size, false);
        // Growing copied the first elements with the copy assignment: they now own clones.
        EXPECT_EQ(products.data[0].GetValue(0.0f), 6.0f);
        EXPECT_EQ(products.data[0].GetOwnsFunctions(), 1);
        EXPECT_NE(products.data[0].GetFunction(0), &factors[0]);
        EXPECT_EQ(differences.data[0].GetValue(0.0f), 6.0f);
        // The element just added must be a fresh one, empty and borrowing, and not a copy of an
        // earlier element.
        EXPECT_EQ(products.data[size - 1].GetCount(), 0);
        EXPECT_EQ(products.data[size - 1].GetOwnsFunctions(), 0);
        EXPECT_EQ(differences.data[size - 1].GetValue(1.0f), 0.0f);
        // The total does not rise from one size to the next, so the clones held before a growth
        // step are released by it.
        EXPECT_EQ(Live(), 8); // the four kept members and one clone of each
    }
}

// Each factory is asked directly and then through the global registry. Objects made this way are
// empty and borrowing, like default-constructed ones, so a caller has to set the count before
// adding members.
TEST_F(FunctionsAggregate, FactoriesMakeEmptyBorrowingAggregatesUnderTheirExactPair) {
    const struct {
        const char* name;
        const char* classId;
        Orvik::Runtime::IObjectFactory* factory;
    } cases[] = {
        {"sum", "{B8280134-87FF-44ae-809E-1B645160B214}",
         Orvik::Runtime::TObjectFactory<CSum, IFunction>::GetInstance()},
        {"product", "{3D5E106B-C306-476c-8817-24E755168A5C}",
         Orvik::Runtime::TObjectFactory<CProduct, IFunction>::GetInstance()},
        {"difference", "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}",
         Orvik::Runtime::TObjectFactory<CDifference, IFunction>::GetInstance()},
        {"division", "{41B8F3B2-540C-4c85-B874-FFA435C71129}",
         Orvik::Runtime::TObjectFactory<CDivision, IFunction>::GetInstance()},
        {"composition", "{C6B18AB7-10C4-46c3-975E-91255060ECA9}",
         Orvik::Runtime::TObjectFactory<CFunctionsComposition, IFunction>::GetInstance()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<IFunction> made(
            static_cast<IFunction*>(c.factory->CreateObject(c.classId, IFunction::InterfaceId)));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetTypeId(), c.classId);
        const auto& aggregate = dynamic_cast<const TNFunctionsAggregate<IFunction>&>(*made);
        EXPECT_EQ(aggregate.GetCount(), 0);
        EXPECT_EQ(aggregate.GetOwnsFunctions(), 0);
        // The right class under the wrong interface gives null.
        EXPECT_EQ(c.factory->CreateObject(c.classId, IBinaryFunction::InterfaceId), nullptr);
        // Class ids are compared by exact spelling: the same id in lower case must not match.
        std::string lower(c.classId);
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.factory->CreateObject(lower.c_str(), IFunction::InterfaceId), nullptr);
        const std::unique_ptr<IFunction> fromRegistry(
            static_cast<IFunction*>(Orvik::Runtime::CreateObject(c.classId, IFunction::InterfaceId)));
        // Shows that the class is also registered globally, not just reachable through its own
        // factory.
        EXPECT_NE(fromRegistry, nullptr);
    }
}

// Eleven members are the smallest number that needs a two-digit index, which fixes the naming:
// item10 follows item9, and there is no zero-padded form such as item01.
TEST_F(FunctionsAggregate, ElevenMembersAreStoredAsItem0ToItem10WithTheirCount) {
    CSum sum(0, true);
    FillConstants(sum, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(sum.Serialize(content));
    // The whole member list sits in one nested object, "functions", beside which nothing else is
    // stored.
    EXPECT_EQ(content.GetValuesCount(), 1);
    class CListCheck : public Orvik::Serialization::IDeSerialize {
    public:
        bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
            // Starts at a value no valid list has, so a count that was not read cannot pass as
            // one.
            int count = -1;
            EXPECT_TRUE(stream.ReadInt("itemCount", count));
            EXPECT_EQ(count, 11);
            CAnyObject any;
            EXPECT_TRUE(stream.ReadObject("item0", any));
            EXPECT_TRUE(stream.ReadObject("item10", any));
            EXPECT_FALSE(stream.ReadObject("item11", any));
            EXPECT_FALSE(stream.ReadObject("item01", any));
            return true;
        }
    } check;
    // The checks above run inside this call. If "functions" were missing they would not run at
    // all, so the result has to be checked too.
    EXPECT_TRUE(content.ReadObject("functions", check));
}

// The sources borrow two stack curves with a null slot between them; what is read back must own
// its members and keep the gap at index 1.
TEST_F(FunctionsAggregate, EveryClassRoundTripsWithItsMembersAndBecomesOwning) {
    const std::unique_ptr<TNFunctionsAggregate<IFunction>> aggregates[] = {
        std::make_unique<CSum>(), std::make_unique<CProduct>(), std::make_unique<CDifference>(),
        std::make_unique<CDivision>(), std::make_unique<CFunctionsComposition>()};
    // The array of aggregates is declared earlier and so ends after these two curves. That works
    // because the aggregates borrow: an owning one would delete stack objects.
    CLinearFunction first(1.0f, 2.0f), last(-3.0f, 0.5f);
    for (const auto& aggregate : aggregates) {
        SCOPED_TRACE(aggregate->GetTypeId());
        aggregate->SetCount(3);
        aggregate->SetFunction(0, &first);
        aggregate->SetFunction(2, &last);
        for (const auto& read : {OrvikTest::RoundTripThroughMemory<IFunction>(aggregate.get()),
                                 OrvikTest::RoundTripThroughXml<IFunction>(aggregate.get())}) {
            ASSERT_NE(read, nullptr);
            EXPECT_STREQ(read->GetTypeId(), aggregate->GetTypeId());
            const auto& copy = dynamic_cast<const TNFunctionsAggregate<IFunction>&>(*read);
            EXPECT_EQ(copy.GetOwnsFunctions(), 1);
            ASSERT_EQ(copy.GetCount(), 3);
            EXPECT_EQ(copy.GetFunction(1), nullptr);
            // The last curve, -3 + 0.5x, is -3.5, -2.75 and -1.5 at these points. It is not zero
            // there, so the division stays finite and exact comparison works for all five classes.
            for (float x : {-1.0f, 0.5f, 3.0f})
                EXPECT_EQ(copy.GetValue(x), aggregate->GetValue(x));
        }
    }
}

// A list is read completely or not at all: one bad item, a missing item or a negative count makes
// the read fail. The aggregate is then empty and owning, whatever it held before.
TEST_F(FunctionsAggregate, ADamagedListLeavesAnEmptyOwningAggregateAndNoObject) {
    CLinearFunction member(2.0f, 0.0f);
    const struct {
        const char* name;
        int count;
        std::vector<CStoredItem> items;
    } cases[] = {
        {"second item of an unregistered class",
         3,
         {CStoredItem(nullptr, &member), CStoredItem("{00000000-0000-0000-0000-000000000000}", nullptr),
          CStoredItem(nullptr, &member)}},
        {"second item of a surface class",
         3,
         {CStoredItem(nullptr, &member), CStoredItem("{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", nullptr),
          CStoredItem(nullptr, &member)}},
        {"fewer items than counted", 4, {CStoredItem(nullptr, &member), CStoredItem(nullptr, &member)}},
        {"a negative count", -1, {CStoredItem(nullptr, &member)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStoredList list(c.count);
        for (const CStoredItem& item : c.items)
            list.Add(item);
        Orvik::Serialization::CMemDataObject content;
        content.WriteObject("functions", list);
        // Starts out borrowing with one member, so the test sees both the old member dropped and
        // the ownership switched by a failing read.
        CSum sum(0, false);
        CLinearFunction borrowed(5.0f, 0.0f);
        sum.SetCount(1);
        sum.SetFunction(0, &borrowed);
        // Counts `member` and `borrowed`. In the first three cases the list begins with a good
        // item, so a curve created from it before the failure must be deleted again for the count
        // to match.
        const int liveBefore = Live();
        EXPECT_FALSE(sum.DeSerialize(content));
        EXPECT_EQ(sum.GetCount(), 0);
        EXPECT_EQ(sum.GetOwnsFunctions(), 1);
        EXPECT_EQ(Live(), liveBefore); // the borrowed member lives on; nothing read was kept
    }
}

// The class of the item can be created here, and the failure comes later, from the object's own
// DeSerialize. That result must reach the caller of the aggregate's read.
TEST_F(FunctionsAggregate, AContentRejectedByItsObjectFailsTheRead) {
    // The test curve rejects a stored "reject"; it is registered, so only its content fails.
    class CRejectingList : public Orvik::Serialization::ISerialize {
    public:
        bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
            stream.WriteInt("itemCount", 1);
            class CItem : public Orvik::Serialization::ISerialize {
                bool Serialize(Orvik::Serialization::IWriteDataStream& item) const override {
                    // The same layout as CStoredItem writes by hand, but with a valid class id and
                    // a content of its own.
                    item.WriteBool("isNull", false);
                    item.WriteString("type", CLinearFunction::ClassId);
                    class CContent : public Orvik::Serialization::ISerialize {
                        bool Serialize(Orvik::Serialization::IWriteDataStream& content) const override {
                            // Offset and slope are written as well, so that the "reject" value is
                            // what makes the content fail and not a missing field.
                            return content.WriteBool("reject", true) && content.WriteFloat("offset", 1.0f) &&
                                   content.WriteFloat("slope", 1.0f);
                        }
                    } content;
                    return item.WriteObject("content", content);
                }
            } item;
            return stream.WriteObject("item0", item);
        }
    } list;
    Orvik::Serialization::CMemDataObject content;
    content.WriteObject("functions", list);
    CFunctionsComposition composition;
    EXPECT_FALSE(composition.DeSerialize(content));
    EXPECT_EQ(composition.GetCount(), 0);
}

// A missing list is an error, while a stored null inside a list is valid data. The null keeps its
// slot, so the member after it is still found at index 1.
TEST_F(FunctionsAggregate, AMissingListFailsAndAStoredNullItemIsAnEmptySlot) {
    CSum sum;
    const Orvik::Serialization::CMemDataObject nothing;
    EXPECT_FALSE(sum.DeSerialize(nothing));
    EXPECT_EQ(sum.GetCount(), 0);

    CLinearFunction member(2.0f, 0.0f);
    CStoredList list(2);
    list.Add(CStoredItem(nullptr, nullptr));
    list.Add(CStoredItem(nullptr, &member));
    Orvik::Serialization::CMemDataObject content;
    content.WriteObject("functions", list);
    // The same aggregate can be read into again after a failed read. The sum is then 0 for the
    // null first slot plus 2.
    EXPECT_TRUE(sum.DeSerialize(content));
    ASSERT_EQ(sum.GetCount(), 2);
    EXPECT_EQ(sum.GetFunction(0), nullptr);
    EXPECT_EQ(sum.GetValue(0.0f), 2.0f);
}

// The stored count must not be trusted for reserving memory: two billion pointers of 8 bytes would
// take 16 GB. The read has to fail on the first item that is not there, item1.
TEST_F(FunctionsAggregate, AnAbsurdStoredCountFailsWithoutAllocatingForIt) {
    CLinearFunction member(2.0f, 0.0f);
    CStoredList list(2000000000);
    list.Add(CStoredItem(nullptr, &member));
    Orvik::Serialization::CMemDataObject content;
    content.WriteObject("functions", list);
    CSum sum;
    // Started after the content is built, so only the read is counted. The limit of 200 leaves
    // room for reading the one real item, but not for work done per counted item.
    const OrvikTest::CAllocationCounter allocations;
    EXPECT_FALSE(sum.DeSerialize(content));
    EXPECT_LT(allocations.Count(), 200);
    EXPECT_EQ(sum.GetCount(), 0);
}

// AssignFrom reuses the target's own members where source and target hold the same class in a
// slot, and so needs no allocation. Where that is not possible, it falls back on clones.
TEST_F(FunctionsAggregate, AssignsAnAggregateOfItsClassSlotForSlotIntoItsOwnMembers) {
    using CCurve = TLUTFunction<CSplineLookupTable>;
    CCurve first, second;
    // Three samples spread over x from 0 to 2, so x = 1 falls on the middle one.
    OrvikTest::FillTable(first.GetTable(), {1.0f, 2.0f, 3.0f}, 0.0f, 2.0f);
    OrvikTest::FillTable(second.GetTable(), {10.0f, 20.0f, 30.0f}, 0.0f, 2.0f);
    CSum source(3, false);
    source.SetFunction(0, &first);
    source.SetFunction(2, &second);
    // A clone of the source serves as target: it owns its members, and they match the source's
    // classes slot by slot, which assigning in place needs.
    const std::unique_ptr<IFunction> held(source.Clone());
    auto& target = dynamic_cast<CSum&>(*held);
    // Kept to show that the assignment updates this very object instead of replacing it.
    const IFunction* member = target.GetFunction(2);

    // Changes the source after it was cloned. The target still gives 2 + 20 = 22 at x = 1 and has
    // to reach 2 + 50 = 52 through the assignment.
    OrvikTest::FillTable(second.GetTable(), {40.0f, 50.0f, 60.0f}, 0.0f, 2.0f);
    const OrvikTest::CAllocationCounter allocations;
    ASSERT_TRUE(target.AssignFrom(source));
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(target.GetFunction(2), member);
    EXPECT_EQ(target.GetFunction(1), nullptr);
    EXPECT_EQ(target.GetValue(1.0f), 52.0f);

    // Fewer slots, a slot emptied, a member of another class: the target follows and owns clones.
    CSum other(2, true);
    // Slot 0 of the target holds a table curve, which cannot take over a constant curve in place
    // and is replaced by a clone.
    other.SetFunction(0, NewConstantCurve(5.0f));
    ASSERT_TRUE(target.AssignFrom(other));
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetFunction(1), nullptr);
    EXPECT_NE(target.GetFunction(0), other.GetFunction(0));
    EXPECT_EQ(target.GetValue(0.0f), 5.0f);
    // The constant curve in `other` and its clone in the target; the table curves are not counted
    // by Live().
    EXPECT_EQ(Live(), 2);
}

// A borrowed member must not be written to, even if its class would allow assigning in place,
// because it belongs to someone else. The target takes an owned clone instead.
TEST_F(FunctionsAggregate, ABorrowingTargetBecomesOwningAndAnotherClassIsRefused) {
    CLinearFunction kept(3, 0), lent(9, 0);
    CProduct source(1, false);
    source.SetFunction(0, &kept);
    CProduct borrowing(1, false);
    borrowing.SetFunction(0, &lent);
    ASSERT_TRUE(borrowing.AssignFrom(source));
    EXPECT_EQ(borrowing.GetOwnsFunctions(), 1);
    EXPECT_NE(borrowing.GetFunction(0), &kept);
    EXPECT_EQ(borrowing.GetValue(0.0f), 3.0f);
    // `lent` has the same class as `kept`, so an assignment in place would have turned its 9 into
    // a 3.
    EXPECT_EQ(lent.GetValue(0.0f), 9.0f);

    CSum sum(1, false);
    sum.SetFunction(0, &lent);
    // A sum does not take over a product, although both hold the same kind of members. The refusal
    // leaves member and ownership as they were.
    EXPECT_FALSE(sum.AssignFrom(source));
    EXPECT_EQ(sum.GetFunction(0), &lent);
    EXPECT_EQ(sum.GetOwnsFunctions(), 0);
    // The curves `kept` and `lent`, and the clone owned by `borrowing`.
    EXPECT_EQ(Live(), 3);
}
