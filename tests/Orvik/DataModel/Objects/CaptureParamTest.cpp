// Tests of the live param: clamping, the value-changed and set events.
#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using Orvik::DataModel::Objects::CCaptureParam;
using OrvikTest::CEventCounter;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records the order of the two events of a write, as "c" and "s".
struct SEventLog {
    explicit SEventLog(CCaptureParam& param)
        : changed(param.GetValueChangedEvent(), [this] { order += 'c'; }),
          set(param.GetValueSetEvent(), [this] { order += 's'; }) {}
    // Declared before the counters because members are built in declaration order and destroyed in
    // reverse: the string exists as long as the callbacks that append to it.
    std::string order;
    CEventCounter changed;
    CEventCounter set;
};
} // namespace

TEST(CaptureParam, ANewParamHasABlankRangeAndKeepsZero) {
    CCaptureParam param;
    EXPECT_EQ(param.GetInfo().GetType(), 2);
    EXPECT_STREQ(param.GetInfo().GetName(), "");
    SEventLog log(param);
    param.SetValue(5.0f);
    EXPECT_EQ(param.GetValue(), 0.0f);
    // The set event fires for a write that leaves the value as it was; the changed event does not.
    EXPECT_EQ(log.order, "s");
}

TEST(CaptureParam, ClampsEveryWriteToTheCurrentRange) {
    struct SCase {
        float min;
        float max;
        float written;
        float stored;
        const char* events;
    };
    // The param starts at 0, so "c" appears where the stored result differs from 0: 12 stores 10
    // and gives "cs", -3 stores 0 and gives "s". With crossed bounds the upper one wins, so 5 in
    // 10..0 stores 0. A written NaN becomes the lower bound, 2 in 2..10.
    const SCase cases[] = {
        {0.0f, 10.0f, -3.0f, 0.0f, "s"}, {0.0f, 10.0f, 12.0f, 10.0f, "cs"}, {0.0f, 10.0f, 4.0f, 4.0f, "cs"},
        {0.0f, 10.0f, kNaN, 0.0f, "s"},  {2.0f, 10.0f, kNaN, 2.0f, "cs"},   {10.0f, 0.0f, 5.0f, 0.0f, "s"},
        {10.0f, 0.0f, 20.0f, 0.0f, "s"}, {10.0f, 1.0f, -5.0f, 1.0f, "cs"},  {kNaN, 10.0f, 5.0f, 10.0f, "cs"},
        {-5.0f, kNaN, -1.0f, 0.0f, "s"}, {0.0f, 10.0f, 0.0f, 0.0f, "s"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " <- " << c.written);
        CCaptureParam param;
        // CopyFrom, as the setters never store a NaN bound.
        param.GetWritableInfo().CopyFrom(Orvik::DataModel::Objects::CParamInfo(2, c.min, c.max, 0.0f));
        SEventLog log(param);
        param.SetValue(c.written);
        EXPECT_EQ(param.GetValue(), c.stored);
        EXPECT_EQ(log.order, c.events);
    }
}

TEST(CaptureParam, ListenersReadTheStoredValue) {
    CCaptureParam param;
    param.GetWritableInfo().SetMax(10.0f);
    // No value in 0..10, so the check proves that the listener ran and saw the clamped 10.
    float seen = -1.0f;
    CEventCounter counter(param.GetValueChangedEvent(), [&] { seen = param.GetValue(); });
    param.SetValue(12.0f);
    EXPECT_EQ(seen, 10.0f);
}

TEST(CaptureParam, ChangingTheRangeDoesNotReclampUntilTheNextWrite) {
    CCaptureParam param;
    param.GetWritableInfo().SetMax(10.0f);
    param.SetValue(8.0f);
    // The stored 8 now lies above the maximum of 5. Readers must expect such a value until the
    // next write clamps again.
    param.GetWritableInfo().SetMax(5.0f);
    EXPECT_EQ(param.GetValue(), 8.0f);
    param.SetValue(9.0f);
    EXPECT_EQ(param.GetValue(), 5.0f);
}
