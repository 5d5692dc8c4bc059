// Tests of dynamic objects: interfaces answered by id, a duplicate id refused with its new holder
// deleted, holders deleting only what they own.
#include "Orvik/Runtime/DynamicObject.h"

#include "Support/DeletionCounter.h"

#include <gtest/gtest.h>

using namespace Orvik::Core;
using namespace Orvik::Runtime;

namespace {

// The third group is written with a lower-case "e", unlike the other letters of the id. The
// look-up in the first test with an all-upper-case spelling misses only because of that letter, so
// changing its case here would make that check fail.
constexpr const char* kShapeId = "{5E6F7A8B-9C0D-4e1f-A2B3-C4D5E6F7A8B9}";

using CTracked = OrvikTest::CDeletionCounter;

class CRefreshing : public IRefreshTime {
public:
    void SetRefreshTime(int milliseconds) override { m_milliseconds = milliseconds; }
    int GetRefreshTime() const override { return m_milliseconds; }

private:
    int m_milliseconds = 50;
};

using Holder = TOwnership<CTracked>;

} // namespace

TEST(DynamicObject, AnswersTheInterfacesItWasGiven) {
    int deletions = 0;
    CTracked shape(deletions);
    CDynamicObject object;
    // The holder comes from new because the object deletes its holders. The shape sits on the
    // stack, so the holder must not own it: an owning one would delete memory that never came from
    // new.
    EXPECT_TRUE(object.AddInterface(new Holder(&shape, Holder::kNotOwned), kShapeId));
    EXPECT_EQ(object.GetInterface(kShapeId), static_cast<void*>(&shape));
    const CDynamicObject& constObject = object;
    EXPECT_EQ(constObject.GetInterface(kShapeId), static_cast<const void*>(&shape));
    EXPECT_EQ(object.GetInterface("{5E6F7A8B-9C0D-4E1F-A2B3-C4D5E6F7A8B9}"), nullptr); // other letter case
    EXPECT_EQ(object.GetInterface("{unknown}"), nullptr);
    EXPECT_EQ(object.GetInterface(nullptr), nullptr);
}

TEST(DynamicObject, RefusesADuplicateIdAndDeletesTheNewHolder) {
    struct SCase {
        const char* what;
        int newOwnership;
        int deletionsOfNewObject;
    };
    const SCase cases[] = {{"owning holder: its object goes with it", Holder::kOwned, 1},
                           {"borrowing holder: its object survives", Holder::kNotOwned, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int oldDeletions = 0, newDeletions = 0;
        CTracked* oldShape = new CTracked(oldDeletions);
        CTracked* newShape = new CTracked(newDeletions);
        {
            CDynamicObject object;
            ASSERT_TRUE(object.AddInterface(new Holder(oldShape, Holder::kOwned), kShapeId));
            EXPECT_FALSE(object.AddInterface(new Holder(newShape, c.newOwnership), kShapeId));
            // Checked while the object is still alive, so a count of 1 can only come from the
            // refusal itself, not from the object's destructor. The two checks after it show that
            // the first holder and its shape were left alone.
            EXPECT_EQ(newDeletions, c.deletionsOfNewObject);
            EXPECT_EQ(object.GetInterface(kShapeId), static_cast<void*>(oldShape));
            EXPECT_EQ(oldDeletions, 0);
        }
        EXPECT_EQ(oldDeletions, 1);
        // After the refusal a borrowed shape has no owner left, so the test frees it. In the
        // owning case the shape died with its holder, and a second delete here would be undefined
        // behaviour.
        if (c.deletionsOfNewObject == 0)
            delete newShape;
    }
}

TEST(DynamicObject, RefusesANullHolder) {
    CDynamicObject object;
    EXPECT_FALSE(object.AddInterface(nullptr, kShapeId));
    EXPECT_EQ(object.GetInterface(kShapeId), nullptr);
}

TEST(DynamicObject, DeletesOnlyTheObjectsItsHoldersOwn) {
    int ownedDeletions = 0, borrowedDeletions = 0;
    // Declared outside the inner block so that it outlives the object. Its own destructor runs
    // after the final checks, so the expected 0 speaks only of what the holder did.
    CTracked borrowed(borrowedDeletions);
    {
        CDynamicObject object;
        object.AddInterface(new Holder(new CTracked(ownedDeletions), Holder::kOwned), "{owned}");
        object.AddInterface(new Holder(&borrowed, Holder::kNotOwned), "{borrowed}");
    }
    EXPECT_EQ(ownedDeletions, 1);
    EXPECT_EQ(borrowedDeletions, 0);
}

TEST(DynamicObject, AnswersIRefreshTimeWithABorrowedObject) {
    CRefreshing refreshing;
    {
        CDynamicObject object;
        EXPECT_TRUE(object.AddRefreshTimeInterface(&refreshing));
        // The id is already taken by the first call, so even the same pointer is refused.
        EXPECT_FALSE(object.AddRefreshTimeInterface(&refreshing));
        auto* found = static_cast<IRefreshTime*>(object.GetInterface("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
        // Stops the test on a miss, because the next line writes through the pointer. The written
        // 20 differs from the initial 50, so reading 20 later proves that the call reached this
        // very object.
        ASSERT_EQ(found, &refreshing);
        found->SetRefreshTime(20);
    }
    EXPECT_EQ(refreshing.GetRefreshTime(), 20); // still alive
}

TEST(DynamicObject, DescribesItsType) {
    CDynamicObject object;
    IRTTypeInfo& info = object.GetTypeInfo();
    EXPECT_STREQ(info.GetTypeName(), "CDynamicObject");
    EXPECT_STREQ(info.GetTypeId(), "{333790A5-1B99-4191-9302-B44A3503D4E4}");
    CDynamicObject other;
    // Compares addresses, not texts: two separate objects must hand out the same type description.
    EXPECT_EQ(&other.GetTypeInfo(), &info);
}
