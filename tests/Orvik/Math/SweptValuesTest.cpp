// Tests of the swept values and swept curves: capacity rounding, the ring, the look-back
// evaluation, copies, and the stored forms with the rules that accept or reject them.
#include "Orvik/Math/SweptValues.h"
#include "Orvik/Math/SweptCurvesFunction.h"

#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/TypeSerializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

using namespace Orvik::Math;
using Orvik::Serialization::CMemDataObject;

namespace {

// Every ordered comparison with NaN is false, so it slips past range checks written the wrong way
// round. The tests use it both as a position and as a snapshot time.
constexpr float kSweptNaN = std::numeric_limits<float>::quiet_NaN();

// A nested stored object written by a function.
class CWriter : public Orvik::Serialization::ISerialize {
public:
    // The writers below capture locals of WriteInto by reference, so such an object must not be
    // kept after that call.
    explicit CWriter(std::function<bool(Orvik::Serialization::IWriteDataStream&)> write) : write(std::move(write)) {}
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override { return write(stream); }
    std::function<bool(Orvik::Serialization::IWriteDataStream&)> write;
};

// A swept-values store written by hand: `capacity` ring items and the other keys.
struct SStoredRing {
    // The defaults describe a consistent full ring: two items in each list, mask 1 for capacity 2,
    // the newest snapshot in slot 1, and two points. The tests fill this struct by position, as in
    // {2, 4, 1, 1, 2}, so the order of the fields matters.
    int valueItems = 2;
    int timeItems = 2;
    int mask = 1;
    int currentIndex = 1;
    int pointsCount = 2;

    // The counts and indexes are written just as given, without any check, so that a test can
    // store a ring that contradicts itself. The flag `curves` selects constant functions instead
    // of plain floats for the items and the default.
    void WriteInto(CMemDataObject& store, bool curves) const {
        store.WriteInt("version", 1);
        const int valueItems = this->valueItems;
        store.WriteObject("values", CWriter([&](Orvik::Serialization::IWriteDataStream& stream) {
                              stream.WriteInt("valueCount", valueItems);
                              // Slot i holds 10 * (i + 1), so the default ring has 10 and 20.
                              for (int i = 0; i < valueItems; ++i) {
                                  const std::string name = "value" + std::to_string(i);
                                  if (curves) {
                                      const CConstantFunction curve(static_cast<float>(10 * (i + 1)));
                                      stream.WriteObject(name.c_str(), Orvik::Serialization::CTypeSerializer(&curve));
                                  } else {
                                      stream.WriteFloat(name.c_str(), static_cast<float>(10 * (i + 1)));
                                  }
                              }
                              return true;
                          }));
        const int timeItems = this->timeItems;
        // Slot i has time i. With the values above, the default ring runs from 10 at time 0 to 20
        // at time 1.
        store.WriteObject("times", CWriter([&](Orvik::Serialization::IWriteDataStream& stream) {
                              stream.WriteInt("timeCount", timeItems);
                              for (int i = 0; i < timeItems; ++i)
                                  stream.WriteFloat(("time" + std::to_string(i)).c_str(), static_cast<float>(i));
                              return true;
                          }));
        store.WriteInt("currentIndex", currentIndex);
        store.WriteInt("mask", mask);
        store.WriteInt("pointsCount", pointsCount);
        store.WriteFloat("duration", 2.0f);
        store.WriteFloat("pointsPerSecond", 1.0f);
        // The default of -5 lies outside the stored values, so a result that fell back to it is
        // easy to tell from one read from the ring.
        if (curves) {
            const CConstantFunction fallback(-5.0f);
            store.WriteObject("defaultValue", Orvik::Serialization::CTypeSerializer(&fallback));
        } else {
            store.WriteFloat("defaultValue", -5.0f);
        }
    }
};

} // namespace

// Zero gives 1, one gives 2, and larger sizes go up to the next power of two unless they are one
// already: 5 becomes 8 and 8 stays 8. Requests above 2^30 are held at 2^30, because the next power
// does not fit in an int.
TEST(SweptValues, RoundsTheCapacityUpToAPowerOfTwo) {
    const struct {
        unsigned n;
        int capacity;
    } cases[] = {{0, 1},
                 {1, 2},
                 {2, 2},
                 {3, 4},
                 {5, 8},
                 {8, 8},
                 {9, 16},
                 {1u << 30, 1 << 30},
                 {(1u << 30) + 1, 1 << 30},
                 {std::numeric_limits<unsigned>::max(), 1 << 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CSweptTimeline::RoundCapacity(c.n), c.capacity);
    }
    CSweptValues values;
    values.SetSize(5);
    EXPECT_EQ(values.GetCapacity(), 8);
}

// The position is an offset from the newest snapshot. With value 1 at time 0 and 3 at time 1, x =
// -0.25 means time 0.75 and gives 1 + 0.75 * 2 = 2.5.
TEST(SweptValues, InterpolatesBetweenSnapshotsOfTheCapacityTwoExample) {
    CSweptValues values;
    values.SetDefaultValue(-1.0f);
    values.SetSize(2);
    EXPECT_EQ(values.GetValue(0.0f), -1.0f);
    ASSERT_TRUE(values.Add(0.0f, 1.0f));
    EXPECT_EQ(values.GetValue(0.0f), 1.0f);
    // A single snapshot answers for its own time and later, but there is nothing earlier to
    // interpolate from, so even a tiny step back gives the default.
    EXPECT_EQ(values.GetValue(-1e-6f), -1.0f);
    ASSERT_TRUE(values.Add(1.0f, 3.0f));
    // Positions after the newest snapshot hold its value. At x = -1 the target is exactly the
    // oldest time, which already gives the default, as NaN does.
    const struct {
        float x;
        float expected;
    } cases[] = {{-0.5f, 2.0f},  {0.0f, 3.0f},   {5.0f, 3.0f},      {-0.25f, 2.5f},
                 {-1.0f, -1.0f}, {-2.0f, -1.0f}, {kSweptNaN, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(values.GetValue(c.x), c.expected);
    }
}

// Six snapshots go into four slots, so times 2 to 5 remain. From the newest at 5, x = -2.5 looks
// at time 2.5, between 200 and 300, and gives 250.
TEST(SweptValues, FullRingOverwritesTheOldestSnapshots) {
    CSweptValues values;
    values.SetDefaultValue(-1.0f);
    values.SetSize(4);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(values.Add(static_cast<float>(i), static_cast<float>(100 * i)));
    EXPECT_EQ(values.GetPointsCount(), 4);
    EXPECT_EQ(values.GetValue(0.0f), 500.0f);
    EXPECT_EQ(values.GetValue(-2.5f), 250.0f);
    EXPECT_EQ(values.GetValue(-2.75f), 225.0f);
    // The oldest snapshot's own time is not covered: a target must lie after a snapshot.
    EXPECT_EQ(values.GetValue(-3.0f), -1.0f);
    EXPECT_EQ(values.GetValue(-3.5f), -1.0f);
}

// Times must strictly increase, so an equal, earlier or NaN time is refused. The evaluation relies
// on that order to find the two neighbours of a target.
TEST(SweptValues, RefusesTimesThatAreNotLaterAndAddsWithoutStorage) {
    CSweptValues values;
    EXPECT_FALSE(values.Add(0.0f, 1.0f)); // new: no storage yet
    values.SetSize(4);
    // NaN is refused in an empty ring too, where there is no earlier time to compare it with.
    EXPECT_FALSE(values.Add(kSweptNaN, 1.0f));
    ASSERT_TRUE(values.Add(1.0f, 1.0f));
    EXPECT_FALSE(values.Add(1.0f, 2.0f));
    EXPECT_FALSE(values.Add(0.5f, 2.0f));
    EXPECT_FALSE(values.Add(kSweptNaN, 2.0f));
    // The refused adds must leave no trace: still one point, with its first value.
    EXPECT_EQ(values.GetPointsCount(), 1);
    EXPECT_EQ(values.GetValue(0.0f), 1.0f);

    // Clearing also gives up the storage, so an add is refused afterwards just as in a new object.
    values.Clear();
    EXPECT_EQ(values.GetPointsCount(), 0);
    EXPECT_EQ(values.GetValue(0.0f), 0.0f);
    EXPECT_FALSE(values.Add(2.0f, 5.0f));
    EXPECT_EQ(values.GetValue(0.0f), 0.0f);
}

// The clone needs storage of its own. Its newest snapshot stays at time 1, so x = -0.5 still means
// time 0.5 and gives 1.5 after the original has moved on to time 2.
TEST(SweptValues, ClonesAreIndependentOfLaterAdds) {
    CSweptValues values;
    values.SetSize(4);
    values.Add(0.0f, 1.0f);
    values.Add(1.0f, 2.0f);
    const std::unique_ptr<IFunction> clone(values.Clone());
    values.Add(2.0f, 9.0f);
    EXPECT_EQ(clone->GetValue(0.0f), 2.0f);
    EXPECT_EQ(clone->GetValue(-0.5f), 1.5f);
    EXPECT_EQ(values.GetValue(0.0f), 9.0f);
}

// Six adds into capacity 4 wrap the ring, so the oldest snapshot is no longer in the first slot.
// The read must restore the current index as well as the items, or the copy would evaluate in the
// wrong order.
TEST(SweptValues, StoredRingReadsBackAndEvaluatesAlike) {
    CSweptValues values;
    values.SetSize(3);
    values.SetDuration(4.0f);
    values.SetDefaultValue(7.0f);
    for (int i = 0; i < 6; ++i)
        values.Add(0.5f * static_cast<float>(i), static_cast<float>(i * i));
    CMemDataObject store;
    ASSERT_TRUE(values.Serialize(store));
    CSweptValues copy;
    ASSERT_TRUE(copy.DeSerialize(store));
    EXPECT_EQ(copy.GetCapacity(), 4);
    EXPECT_EQ(copy.GetDuration(), 4.0f);
    // The step of 0.125 is exact in binary. The range covers the default before the ring, the
    // interpolated part and the positions after the newest snapshot.
    for (float x = -3.0f; x <= 0.5f; x += 0.125f)
        EXPECT_EQ(copy.GetValue(x), values.GetValue(x)) << x;
    // A ring that was read back has storage and takes further snapshots.
    EXPECT_TRUE(copy.Add(10.0f, 1.0f));
}

// With a single slot each add replaces the one before, so only the value 9 at time 2 is left and
// any look back gives the default. This smallest ring must pass the consistency rules when it is
// read.
TEST(SweptValues, RingSavedAtCapacityOneReadsBack) {
    CSweptValues values;
    values.SetSize(0);
    values.SetDefaultValue(3.0f);
    ASSERT_TRUE(values.Add(1.0f, 8.0f));
    ASSERT_TRUE(values.Add(2.0f, 9.0f));
    EXPECT_EQ(values.GetValue(0.0f), 9.0f);
    CMemDataObject store;
    ASSERT_TRUE(values.Serialize(store));
    CSweptValues copy;
    ASSERT_TRUE(copy.DeSerialize(store));
    EXPECT_EQ(copy.GetCapacity(), 1);
    EXPECT_EQ(copy.GetValue(0.0f), 9.0f);
    EXPECT_EQ(copy.GetValue(-0.5f), 3.0f);
}

// Each row breaks the stored rules in one way, with its numbers in the order value items, time
// items, mask, current index, points. In the row {0, 0, -1, -1, 0} the capacity of mask + 1 = 0
// agrees with the empty lists, so the mask itself has to be refused.
TEST(SweptValues, InconsistentStoredRingsAreRejectedAndEmptied) {
    const struct {
        const char* name;
        SStoredRing ring;
    } cases[] = {
        {"sizes differ", {2, 4, 1, 1, 2}},
        {"capacity does not match the items", {4, 4, 1, 1, 2}},
        {"capacity not a power of two", {3, 3, 2, 1, 2}},
        {"negative mask", {0, 0, -1, -1, 0}},
        {"points beyond the capacity", {2, 2, 1, 1, 3}},
        {"negative points", {2, 2, 1, 1, -1}},
        {"current index beyond the mask", {2, 2, 1, 2, 1}},
        {"current index below -1", {2, 2, 1, -2, 0}},
        {"empty index with points", {2, 2, 1, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemDataObject store;
        c.ring.WriteInto(store, false);
        // The target starts with a working ring and a default of 4, so anything left over from
        // before the failed read would show in the checks below.
        CSweptValues values;
        values.SetDefaultValue(4.0f);
        values.SetSize(2);
        values.Add(0.0f, 1.0f);
        EXPECT_FALSE(values.DeSerialize(store));
        EXPECT_EQ(values.GetCapacity(), 0);
        EXPECT_EQ(values.GetPointsCount(), 0);
        EXPECT_EQ(values.GetDefaultValue(), 0.0f);
        EXPECT_EQ(values.GetValue(0.0f), 0.0f);
        EXPECT_EQ(values.GetValue(-0.5f), 0.0f);
        // The storage is gone too, so the rejected object takes no snapshots.
        EXPECT_FALSE(values.Add(5.0f, 1.0f));
    }
}

// The newest value is 20 at time 1, so x = -0.25 means time 0.75 and gives 17.5, and x = -2 lies
// before the ring and gives the stored default.
TEST(SweptValues, HandWrittenRingIsReadAsStored) {
    CMemDataObject store;
    SStoredRing{}.WriteInto(store, false);
    CSweptValues values;
    ASSERT_TRUE(values.DeSerialize(store));
    EXPECT_EQ(values.GetValue(0.0f), 20.0f);
    EXPECT_EQ(values.GetValue(-0.25f), 17.5f);
    EXPECT_EQ(values.GetValue(-2.0f), -5.0f);

    // Without the version the read reports false but still loads the ring. A false result
    // therefore does not mean that the object is empty, unlike with an inconsistent ring.
    store.RemoveValue("version");
    CSweptValues withoutVersion;
    EXPECT_FALSE(withoutVersion.DeSerialize(store));
    EXPECT_EQ(withoutVersion.GetValue(0.0f), 20.0f);
}

// The first argument is the offset in time and the second the position handed to the curves. The
// curves here are constant, so the results show the interpolation in time alone.
TEST(SweptCurvesFunction, InterpolatesCurvesInTimeAtEachPosition) {
    CSweptCurvesFunction surface;
    EXPECT_EQ(surface.GetValue(0.0f, 3.0f), 0.0f);
    EXPECT_FALSE(surface.Add(0.0f, CConstantFunction(1.0f)));
    surface.SetSize(2);
    surface.SetDefaultValue(CConstantFunction(-1.0f));
    // The curve passed in is a temporary that dies with this statement, so the surface has to keep
    // a copy of its own.
    ASSERT_TRUE(surface.Add(0.0f, CConstantFunction(1.0f)));
    ASSERT_TRUE(surface.Add(1.0f, CConstantFunction(3.0f)));
    EXPECT_FALSE(surface.Add(1.0f, CConstantFunction(5.0f)));
    EXPECT_EQ(surface.GetValue(-0.5f, 0.0f), 2.0f);
    EXPECT_EQ(surface.GetValue(0.0f, 0.0f), 3.0f);
    EXPECT_EQ(surface.GetValue(-2.0f, 0.0f), -1.0f);
    EXPECT_EQ(surface.GetValue(kSweptNaN, 0.0f), -1.0f);

    const std::unique_ptr<IBinaryFunction> clone(surface.Clone());
    // With capacity 2 this add overwrites the curve at time 0. The clone still interpolates
    // between 1 and 3, so it cannot be sharing slots with the original.
    ASSERT_TRUE(surface.Add(2.0f, CConstantFunction(9.0f)));
    EXPECT_EQ(clone->GetValue(0.0f, 0.0f), 3.0f);
    EXPECT_EQ(clone->GetValue(-0.5f, 0.0f), 2.0f);
    EXPECT_EQ(surface.GetValue(0.0f, 0.0f), 9.0f);

    surface.Clear();
    // The default curve outlives the clearing and answers for the empty surface.
    EXPECT_EQ(surface.GetValue(0.0f, 0.0f), -1.0f);
    EXPECT_FALSE(surface.Add(3.0f, CConstantFunction(1.0f)));
}

// Size 0 gives capacity 1, where the second curve replaces the first. Size 3 gives capacity 4, so
// two slots never receive a curve and must survive the round trip empty.
TEST(SweptCurvesFunction, StoredRingReadsBackWithNullSlotsAndCapacityOne) {
    for (const unsigned size : {0u, 3u}) {
        SCOPED_TRACE(size);
        CSweptCurvesFunction surface;
        surface.SetSize(size);
        surface.SetDefaultValue(CConstantFunction(6.0f));
        surface.Add(1.0f, CConstantFunction(2.0f));
        surface.Add(2.0f, CConstantFunction(4.0f));
        CMemDataObject store;
        ASSERT_TRUE(surface.Serialize(store));
        CSweptCurvesFunction copy;
        ASSERT_TRUE(copy.DeSerialize(store));
        EXPECT_EQ(copy.GetCapacity(), surface.GetCapacity());
        for (float x = -2.0f; x <= 0.5f; x += 0.25f)
            EXPECT_EQ(copy.GetValue(x, 0.0f), surface.GetValue(x, 0.0f)) << x;
    }
}

// A missing default makes the read report false, while a stored null counts as read. Both ways the
// ring is loaded and the default becomes a real constant of zero, so evaluating, cloning and
// copying do not meet a null curve.
TEST(SweptCurvesFunction, MissingOrNullDefaultCurveBecomesTheZeroConstant) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "null default" : "no default");
        CMemDataObject store;
        SStoredRing{}.WriteInto(store, true);
        store.RemoveValue("defaultValue");
        if (stored)
            store.WriteObject("defaultValue", Orvik::Serialization::CTypeSerializer(nullptr));
        CSweptCurvesFunction surface;
        EXPECT_EQ(surface.DeSerialize(store), stored); // "version" was written, and is not required
        EXPECT_EQ(surface.GetValue(0.0f, 0.0f), 20.0f);
        // Time -4 lies before the ring, so this result comes from the default curve.
        EXPECT_EQ(surface.GetValue(-5.0f, 0.0f), 0.0f);
        const std::unique_ptr<IBinaryFunction> clone(surface.Clone());
        EXPECT_EQ(clone->GetValue(-5.0f, 0.0f), 0.0f);
        CSweptCurvesFunction copy(surface);
        EXPECT_EQ(copy.GetValue(-5.0f, 0.0f), 0.0f);
        EXPECT_STREQ(copy.GetDefaultValue().GetTypeId(), CConstantFunction::ClassId);
    }
}

TEST(SweptCurvesFunction, NullCurveInsideTheRangeAnswersTheDefault) {
    CMemDataObject store;
    SStoredRing{}.WriteInto(store, true);
    // This second write under "values" takes the place of the curves 10 and 20, while times, index
    // and points stay consistent. The ring is therefore accepted although its slots are null.
    store.WriteObject("values", CWriter([](Orvik::Serialization::IWriteDataStream& stream) {
                          stream.WriteInt("valueCount", 2);
                          stream.WriteObject("value0", Orvik::Serialization::CTypeSerializer(nullptr));
                          return stream.WriteObject("value1", Orvik::Serialization::CTypeSerializer(nullptr));
                      }));
    CSweptCurvesFunction surface;
    ASSERT_TRUE(surface.DeSerialize(store));
    EXPECT_EQ(surface.GetValue(0.0f, 0.0f), -5.0f);
    // The target at time 0.5 lies between two snapshots whose curves are both null, so there is
    // nothing to interpolate and the default answers.
    EXPECT_EQ(surface.GetValue(-0.5f, 0.0f), -5.0f);
}

TEST(SweptCurvesFunction, InconsistentStoredRingIsRejectedWithAZeroDefault) {
    CMemDataObject store;
    // Three points are claimed for a ring of two slots.
    SStoredRing{2, 2, 1, 1, 3}.WriteInto(store, true);
    CSweptCurvesFunction surface;
    surface.SetSize(2);
    surface.Add(0.0f, CConstantFunction(1.0f));
    EXPECT_FALSE(surface.DeSerialize(store));
    EXPECT_EQ(surface.GetCapacity(), 0);
    // The value is neither the old curve's 1 nor the stored default of -5: a rejected read leaves
    // a zero default.
    EXPECT_EQ(surface.GetValue(0.0f, 0.0f), 0.0f);
    EXPECT_FALSE(surface.Add(1.0f, CConstantFunction(1.0f)));
}
