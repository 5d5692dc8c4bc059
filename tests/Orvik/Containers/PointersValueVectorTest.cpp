// Tests of the value vector of references to function objects: cloned and live entries.
#include "Orvik/Containers/PointersValueVector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Containers;

namespace {

// A function object with the Clone of the framework's functions.
class IShape {
public:
    virtual float GetValue(float x) const = 0;
    // The caller receives a new object of the same concrete type and has to delete it through this
    // interface, which the virtual destructor allows.
    virtual IShape* Clone() const = 0;
    virtual ~IShape() = default;
};

class CSlope : public IShape {
public:
    explicit CSlope(float slope) : m_slope(slope) {}
    float GetValue(float x) const override { return m_slope * x; }
    IShape* Clone() const override { return new CSlope(m_slope); }
    // Changing the slope after an object was handed to a vector shows whether the entry is a
    // clone, which keeps the old slope, or the object itself, which follows the change.
    void SetSlope(float slope) { m_slope = slope; }

private:
    float m_slope;
};

} // namespace

TEST(PointersValueVector, StartsWithNullEntries) {
    const TPointersValueVector<const IShape> curves(3);
    ASSERT_EQ(curves.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(curves.GetPointer(i), nullptr);
}

TEST(PointersValueVector, SetValueStoresACloneThatLaterChangesDoNotReach) {
    TPointersValueVector<const IShape> curves(1);
    {
        CSlope slope(2.0f);
        // The clone is taken at this moment with slope 2, so the change to 5 on the next line
        // stays with the local object.
        curves.SetValue(0, slope);
        slope.SetSlope(5.0f);
        EXPECT_NE(curves.GetPointer(0), &slope);
    }                                                               // the passed object is gone, the copy stays
    const std::unique_ptr<const IShape> copy(curves.GetPointer(0)); // the vector never deletes it
    // The clone still has slope 2, so 2 * 3 gives 6. An entry that followed the local object would
    // have given 15 before the scope ended and a dangling reference now.
    EXPECT_EQ(curves.GetValue(0).GetValue(3.0f), 6.0f);
}

TEST(PointersValueVector, SetPointerPublishesTheLiveObject) {
    CSlope live(2.0f);
    TPointersValueVector<const IShape> curves(2);
    curves.SetPointer(1, &live);
    const IConstValueVector<const IShape&>& published = curves;
    // Comparing addresses proves that the interface returns a reference to the very object that
    // was set and not to a clone of it.
    EXPECT_EQ(&published.GetValue(1), &live);
    // No second SetPointer is needed: the entry reads the object when it is asked, so 10 * 1 gives
    // 10 and not the earlier 2.
    live.SetSlope(10.0f);
    EXPECT_EQ(published.GetValue(1).GetValue(1.0f), 10.0f);
}

TEST(PointersValueVector, WritableInstanceTakesValuesThroughItsInterface) {
    TPointersValueVector<IShape> curves(1);
    IValueVector<const IShape&>& writable = curves;
    // The temporary dies at the end of this statement, so the entry can only be used later because
    // SetValue cloned it. Its slope of 4 gives 4 * 0.5 = 2 below.
    writable.SetValue(0, CSlope(4.0f));
    // The clone belongs to whoever uses the vector, so it is taken over here to be deleted at the
    // end of the test.
    const std::unique_ptr<IShape> copy(curves.GetPointer(0));
    EXPECT_EQ(curves.GetValue(0).GetValue(0.5f), 2.0f);
}

TEST(PointersValueVector, SetCountKeepsTheEntriesAndAddsNullOnes) {
    CSlope first(1.0f);
    CSlope second(2.0f);
    TPointersValueVector<const IShape> curves(1);
    curves.SetPointer(0, &first);
    curves.SetCount(3);
    ASSERT_EQ(curves.GetCount(), 3);
    EXPECT_EQ(curves.GetPointer(0), &first);
    EXPECT_EQ(curves.GetPointer(1), nullptr);
    EXPECT_EQ(curves.GetPointer(2), nullptr);
    curves.SetPointer(2, &second);
    // Shrinking to one entry drops the pointer to second at index 2. Growing again must not bring
    // that old pointer back, even if the storage was kept.
    curves.SetCount(1);
    curves.SetCount(3); // entries taken back from the storage start null again
    EXPECT_EQ(curves.GetPointer(2), nullptr);
}
