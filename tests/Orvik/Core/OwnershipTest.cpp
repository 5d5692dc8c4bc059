// Tests of the ownership holder: an owned object is deleted exactly once, a borrowed one never,
// and giving the holder the object it already holds deletes nothing.
#include "Orvik/Core/Ownership.h"

#include "Support/DeletionCounter.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Orvik::Core;

namespace {

using CTracked = OrvikTest::CDeletionCounter;
using Holder = TOwnership<CTracked>;

} // namespace

// The flag of the outgoing object decides its fate: with flag 1 the count of the previous object
// is 1 right after SetObject, with the other two flags it is still 0.
TEST(Ownership, SetObjectDeletesThePreviousObjectOnlyWhenOwned) {
    struct SCase {
        const char* what;
        int previousOwnership;
        int deletionsOfPrevious;
    };
    const SCase cases[] = {
        {"owned", Holder::kOwned, 1}, {"borrowed", Holder::kNotOwned, 0}, {"any value but 1 borrows", 2, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int previousDeletions = 0, nextDeletions = 0;
        // Allocated before the inner block, so that a borrowed object outlives the holder and its
        // count can be told apart from the holder's own destruction.
        CTracked* previous = new CTracked(previousDeletions);
        {
            Holder holder(previous, c.previousOwnership);
            CTracked* next = new CTracked(nextDeletions);
            holder.SetObject(next, Holder::kOwned);
            EXPECT_EQ(holder.GetObject(), next);
            EXPECT_EQ(previousDeletions, c.deletionsOfPrevious);
        }
        // The replacement was handed over as owned, so leaving the block deletes it in all three
        // cases, whatever the flag of its predecessor was.
        EXPECT_EQ(nextDeletions, 1);
        // In the borrowed cases nobody else frees the previous object; in the owned case this
        // delete would be a second one.
        if (c.deletionsOfPrevious == 0)
            delete previous;
    }
}

TEST(Ownership, GivingTheHeldObjectAgainOnlyChangesTheOwnership) {
    int deletions = 0;
    CTracked* object = new CTracked(deletions);
    {
        Holder holder(object, Holder::kOwned);
        // Deleting the old pointer without comparing it to the new one would leave the holder with
        // a dangling object here.
        holder.SetObject(object, Holder::kOwned);
        EXPECT_EQ(deletions, 0);
        holder.SetObject(object, Holder::kNotOwned);
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(holder.GetOwnership(), Holder::kNotOwned);
        // Ownership is switched back on so that the holder's destructor frees the object; the test
        // has no delete of its own.
        holder.SetObject(object, Holder::kOwned);
    }
    EXPECT_EQ(deletions, 1); // once, by the holder that owned it last
}

TEST(Ownership, DestructionDeletesOnlyAnOwnedObject) {
    int deletions = 0;
    // This object lives on the stack, so a delete by the holder would be undefined behaviour, not
    // just a wrong count.
    CTracked borrowed(deletions);
    { Holder holder(&borrowed, Holder::kNotOwned); }
    EXPECT_EQ(deletions, 0);
    { Holder holder(new CTracked(deletions), Holder::kOwned); }
    EXPECT_EQ(deletions, 1);
    { Holder empty(nullptr, Holder::kOwned); }
    // Still 1 from the line before: an owned null pointer adds no deletion.
    EXPECT_EQ(deletions, 1);
}

TEST(Ownership, ClearingTheFlagGivesTheObjectUp) {
    int deletions = 0;
    CTracked* object = new CTracked(deletions);
    {
        Holder holder(object, Holder::kOwned);
        holder.SetOwnership(Holder::kNotOwned);
    }
    EXPECT_EQ(deletions, 0);
    // After the flag was cleared the holder left the object alive, so the test must free it.
    delete object;
}

TEST(Ownership, IsDeletedThroughIDestroyAndReadThroughIVoid) {
    int deletions = 0;
    CTracked* object = new CTracked(deletions);
    IDestroy* holder = new Holder(object, Holder::kOwned);
    // The cast finds the other interface at run time from the object behind the pointer; it yields
    // null if the holder lacked it, hence the ASSERT before the first use.
    IVoid* untyped = dynamic_cast<IVoid*>(holder);
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(untyped->GetPointer(), static_cast<void*>(object));
    EXPECT_EQ(std::as_const(*untyped).GetPointer(), static_cast<const void*>(object));
    delete holder;
    EXPECT_EQ(deletions, 1);
}

TEST(Ownership, MovingHandsTheObjectOver) {
    int deletions = 0;
    Holder source(new CTracked(deletions), Holder::kOwned);
    {
        Holder target(std::move(source));
        // The source outlives the target, so a pointer left in it would be deleted a second time
        // at the end of the test.
        EXPECT_EQ(source.GetObject(), nullptr);
        EXPECT_EQ(target.GetOwnership(), Holder::kOwned);
    }
    EXPECT_EQ(deletions, 1);
}
