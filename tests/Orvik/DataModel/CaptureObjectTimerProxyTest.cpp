// Tests of the object timer proxies of curves, surfaces and strings: one copy per tick however
// often the source renews its value, none while nothing changed or while paused, the order of a
// tick's notifications, and sources that have no value yet.
#include "Orvik/DataModel/CaptureObjectTimerProxy.h"

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/ValueFactory.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Orvik::DataModel::TConstCaptureObjectTimerProxy;
using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CStringInfo;
using Orvik::DataModel::Objects::CSurfaceInfo;
using Orvik::DataModel::Objects::IConstCurveInfo;
using Orvik::DataModel::Objects::IConstStringInfo;
using Orvik::DataModel::Objects::IConstSurfaceInfo;
using Orvik::Math::CConstantBinaryFunction;
using Orvik::Math::CConstantFunction;
using Orvik::Math::IBinaryFunction;
using Orvik::Math::IFunction;
using OrvikTest::CEventCounter;
using OrvikTest::CManualTimerProvider;

namespace {

// A source read by copying, as the plug-in's output holders are: it counts its copies, has no
// value until it is given one, and can run a hook inside CreateValue (the audio side's timing).
template <class T, class InfoI, class Info>
class TObjectTimerProxySource : public virtual Orvik::DataModel::TIConstCaptureObjectFactory<T, InfoI>,
                                public virtual Orvik::Core::ICapture {
public:
    Orvik::Core::TCreatedValue<T> CreateValue() const override {
        ++copies;
        if (duringCopy)
            std::exchange(duringCopy, nullptr)();
        if (!hasValue)
            return Orvik::Core::TCreatedValue<T>{};
        return m_value.CreateValue();
    }
    Orvik::Core::IEventProvider& GetValueChangedEvent() override { return m_changed; }
    const InfoI& GetInfo() const override { return m_info; }
    InfoI& GetInfo() override { return m_info; }
    Orvik::Core::IEventProvider& GetBeginCaptureEvent() override { return m_capture.GetBeginCaptureEvent(); }
    Orvik::Core::IEventProvider& GetEndCaptureEvent() override { return m_capture.GetEndCaptureEvent(); }
    bool IsCapturing() const override { return m_capture.IsCapturing(); }
    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }

    void Set(T value) {
        hasValue = true;
        m_value.SetValue(value);
        m_changed.Notify();
    }
    // Reports a renewal without changing the value.
    void Renew() { m_changed.Notify(); }

    mutable int copies = 0;
    mutable std::function<void()> duringCopy;
    bool hasValue = false;

private:
    Orvik::Core::TValueFactory<T> m_value; // its own event is not listened to
    Orvik::Core::CEventProvider m_changed;
    Info m_info;
    Orvik::Core::CCapture m_capture;
};

using CTimerCurveSource = TObjectTimerProxySource<const IFunction&, IConstCurveInfo, CCurveInfo>;
using CTimerSurfaceSource = TObjectTimerProxySource<const IBinaryFunction&, IConstSurfaceInfo, CSurfaceInfo>;
using CTimerStringSource = TObjectTimerProxySource<const char*, IConstStringInfo, CStringInfo>;
using CCurveTimerProxy = TConstCaptureObjectTimerProxy<const IFunction&, IConstCurveInfo>;
using CSurfaceTimerProxy = TConstCaptureObjectTimerProxy<const IBinaryFunction&, IConstSurfaceInfo>;
using CStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, IConstStringInfo>;

class ObjectTimerProxy : public testing::Test {
protected:
    ObjectTimerProxy() { curve.Set(CConstantFunction(1.0f)); }
    // One tick of the proxy's own timer command, without the hand timer's bookkeeping.
    void Tick() { objectTimers.periods.begin()->first->Execute(); }

    CManualTimerProvider objectTimers;
    CTimerCurveSource curve;
};

} // namespace

TEST_F(ObjectTimerProxy, TenRenewalsBetweenTwoTicksGiveOneCopyAndOneEvent) {
    CCurveTimerProxy proxy(curve, &objectTimers);
    EXPECT_EQ(curve.copies, 1); // the constructor's
    CEventCounter changed(proxy.GetValueChangedEvent());
    for (int i = 1; i <= 10; ++i)
        curve.Set(CConstantFunction(static_cast<float>(i)));
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 1.0f); // renewed only at ticks
    Tick();
    EXPECT_EQ(curve.copies, 2);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 10.0f);
    EXPECT_EQ(&proxy.GetInfo(), &curve.GetInfo());
}

TEST_F(ObjectTimerProxy, ATickWithNothingPendingCopiesAndAllocatesNothing) {
    CCurveTimerProxy proxy(curve, &objectTimers);
    CEventCounter changed(proxy.GetValueChangedEvent());
    const IFunction* shown = &proxy.GetValue();
    OrvikTest::CThreadAllocationCounter allocations;
    Tick();
    Tick();
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(curve.copies, 1);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(&proxy.GetValue(), shown);
}

TEST_F(ObjectTimerProxy, AStringWithTheSameTextStillAnnouncesAChange) {
    CTimerStringSource text;
    text.Set("same");
    CStringTimerProxy proxy(text, &objectTimers);
    CEventCounter changed(proxy.GetValueChangedEvent());
    text.Renew(); // a renewal that keeps the text
    Tick();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(text.copies, 2);
    EXPECT_STREQ(proxy.GetValue(), "same");
}

TEST_F(ObjectTimerProxy, APausedProxyKeepsItsCopyAndTakesOneNewCopyAfterResuming) {
    CCurveTimerProxy proxy(curve, &objectTimers);
    CEventCounter changed(proxy.GetValueChangedEvent());
    const IFunction* kept = &proxy.GetValue();
    proxy.SetPaused(true);
    EXPECT_TRUE(proxy.IsPaused());
    curve.Set(CConstantFunction(2.0f));
    Tick();
    curve.Set(CConstantFunction(3.0f));
    Tick();
    EXPECT_EQ(&proxy.GetValue(), kept);
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 1.0f);
    EXPECT_EQ(curve.copies, 1);
    proxy.SetPaused(false);
    Tick();
    EXPECT_EQ(curve.copies, 2);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 3.0f);
}

TEST_F(ObjectTimerProxy, TheFirstTickAnnouncesNothingUnlessTheSourceChangedSinceConstruction) {
    CCurveTimerProxy quiet(curve, &objectTimers);
    CEventCounter quietChanged(quiet.GetValueChangedEvent());
    quiet.UpdateProxyValue();
    EXPECT_EQ(quietChanged.count, 0);
    EXPECT_EQ(quiet.GetValue().GetValue(0.0f), 1.0f);
    curve.Set(CConstantFunction(4.0f));
    quiet.UpdateProxyValue(); // the owner's delivery, as a tick's
    EXPECT_EQ(quietChanged.count, 1);
    EXPECT_EQ(quiet.GetValue().GetValue(0.0f), 4.0f);
}

// The pending flag is cleared before the copy: a renewal that lands while the copy is made is
// copied again at the next tick.
TEST_F(ObjectTimerProxy, AChangeDuringACopyIsCopiedAgainAtTheNextTick) {
    CCurveTimerProxy proxy(curve, &objectTimers);
    CEventCounter changed(proxy.GetValueChangedEvent());
    curve.Set(CConstantFunction(5.0f));
    curve.duringCopy = [this] { curve.Set(CConstantFunction(6.0f)); };
    Tick();
    EXPECT_EQ(changed.count, 1);
    Tick();
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 6.0f);
    Tick();
    EXPECT_EQ(changed.count, 2);
}

TEST_F(ObjectTimerProxy, ATicksNotificationsComeBeginValueEnd) {
    struct SCase {
        const char* name;
        std::function<void(CTimerCurveSource&)> between;
        std::vector<std::string> events;
    };
    const SCase cases[] = {
        {"begin and value",
         [](CTimerCurveSource& s) {
             s.BeginCapture();
             s.Set(CConstantFunction(2.0f));
         },
         {"begin", "value"}},
        {"value and end",
         [](CTimerCurveSource& s) {
             s.Set(CConstantFunction(3.0f));
             s.EndCapture();
         },
         {"value", "end"}},
        {"a whole gesture",
         [](CTimerCurveSource& s) {
             s.BeginCapture();
             s.Set(CConstantFunction(4.0f));
             s.EndCapture();
         },
         {"value"}},
    };
    CCurveTimerProxy proxy(curve, &objectTimers);
    std::vector<std::string> events;
    CEventCounter begin(proxy.GetBeginCaptureEvent(), [&] { events.push_back("begin"); });
    CEventCounter value(proxy.GetValueChangedEvent(), [&] { events.push_back("value"); });
    CEventCounter end(proxy.GetEndCaptureEvent(), [&] { events.push_back("end"); });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const bool announced = proxy.IsCapturing();
        c.between(curve);
        EXPECT_EQ(proxy.IsCapturing(), announced); // the source's gesture shows at the tick
        Tick();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(proxy.IsCapturing(), curve.IsCapturing());
    }
}

TEST_F(ObjectTimerProxy, DestructionDeletesTheCopyAndDetachesFromSourceAndTimer) {
    {
        CCurveTimerProxy proxy(curve, &objectTimers);
        curve.Set(CConstantFunction(7.0f));
        Tick();
    } // the copy goes with the proxy (ASan's leak check)
    EXPECT_TRUE(objectTimers.periods.empty());
    curve.Set(CConstantFunction(8.0f)); // would reach a destroyed proxy
    curve.BeginCapture();
    curve.EndCapture();
    EXPECT_EQ(curve.copies, 2);
}

// A holder that has no value yet answers no copy: the proxy shows a function that is 0 everywhere
// until the first copy, and keeps its previous copy afterwards.
TEST_F(ObjectTimerProxy, ASourceWithoutAValueLeavesAZeroFunctionOrThePreviousCopy) {
    CTimerCurveSource empty;
    CTimerSurfaceSource emptySurface;
    CCurveTimerProxy proxy(empty, &objectTimers);
    CSurfaceTimerProxy surfaceProxy(emptySurface, &objectTimers);
    EXPECT_EQ(proxy.GetValue().GetValue(100.0f), 0.0f);
    EXPECT_EQ(surfaceProxy.GetValue().GetValue(1.0f, 2.0f), 0.0f);
    empty.Set(CConstantFunction(9.0f));
    emptySurface.Set(CConstantBinaryFunction(9.0f));
    objectTimers.TickAll();
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 9.0f);
    EXPECT_EQ(surfaceProxy.GetValue().GetValue(0.0f, 0.0f), 9.0f);
    CEventCounter changed(proxy.GetValueChangedEvent());
    empty.hasValue = false; // the holder was emptied
    empty.Renew();
    objectTimers.TickAll();
    EXPECT_EQ(proxy.GetValue().GetValue(0.0f), 9.0f);
    EXPECT_EQ(changed.count, 0);
}

TEST_F(ObjectTimerProxy, AStringProxyReadsANullTextAsEmpty) {
    CTimerStringSource text;
    text.Set(nullptr);
    CStringTimerProxy proxy(text, &objectTimers);
    ASSERT_NE(proxy.GetValue(), nullptr);
    EXPECT_STREQ(proxy.GetValue(), "");
    text.Set("t");
    Tick();
    EXPECT_STREQ(proxy.GetValue(), "t");
}

TEST_F(ObjectTimerProxy, RegistersAt50MsAndMovesItsTickToANewPeriod) {
    CCurveTimerProxy proxy(curve, &objectTimers);
    EXPECT_EQ(proxy.GetRefreshTime(), 50);
    EXPECT_EQ(objectTimers.periods.begin()->second, 50);
    proxy.SetRefreshTime(-5);
    EXPECT_EQ(proxy.GetRefreshTime(), -5);
    EXPECT_EQ(objectTimers.periods.begin()->second, 1);
}
