// Tests of the cloning ownership holder: copies hold and own clones, a null object stays null.
#include "Orvik/Core/OwnershipWithClone.h"

#include <gtest/gtest.h>

using namespace Orvik::Core;

namespace {

// Keeps the number of living instances in a counter owned by the test, so that leaks show as a
// surplus and double deletions as a deficit.
class CCloneable {
public:
    explicit CCloneable(int& live, int value) : m_live(live), value(value) { ++m_live; }
    // Clone builds through this constructor, so it must count up as well; otherwise the destructor
    // would take off one more than was added.
    CCloneable(const CCloneable& other) : m_live(other.m_live), value(other.value) { ++m_live; }
    ~CCloneable() { --m_live; }
    CCloneable* Clone() const { return new CCloneable(*this); }

private:
    int& m_live;

public:
    int value;
};

using CloneHolder = TOwnershipWithClone<const CCloneable>;

} // namespace

TEST(OwnershipWithClone, ACopyOwnsACloneOfABorrowedObject) {
    int live = 0;
    const CCloneable original(live, 7);
    {
        const CloneHolder borrowing(&original, CloneHolder::kNotOwned);
        const CloneHolder copy(borrowing);
        EXPECT_NE(copy.GetObject(), &original);
        EXPECT_EQ(copy.GetObject()->value, 7);
        EXPECT_EQ(copy.GetOwnership(), CloneHolder::kOwned);
        // The original and its clone make 2; the borrowing holder adds no instance.
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 1); // the clone went with the copy, the borrowed original stays
}

TEST(OwnershipWithClone, ACopyOfAnEmptyHolderIsEmpty) {
    const CloneHolder empty;
    const CloneHolder copy(empty);
    EXPECT_EQ(copy.GetObject(), nullptr);
}

TEST(OwnershipWithClone, AnOwnedObjectIsDeletedWithItsHolder) {
    int live = 0;
    {
        CloneHolder holder(new CCloneable(live, 1), CloneHolder::kOwned);
        // The second object is built before the first is deleted, so the count goes from 1 to 2
        // and back to 1.
        holder.SetObject(new CCloneable(live, 2), CloneHolder::kOwned);
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}
