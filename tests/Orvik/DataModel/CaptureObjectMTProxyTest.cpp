// Tests of the multi-thread proxies on real threads: the source side is a message-loop thread, the
// destination side a batching invoker over a timer that the test thread ticks. The sources record
// every call made off their own thread.
#include "Orvik/DataModel/Objects/CaptureObjectMTProxies.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/System/MessageLoop.h"
#include "Orvik/System/ThreadInvokerSerializer.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Orvik::Core::ICommand;
using Orvik::Core::IEventProvider;
using Orvik::DataModel::Objects::CConstCurveMTProxy;
using Orvik::DataModel::Objects::CConstParamMTProxy;
using Orvik::DataModel::Objects::CConstStringMTProxy;
using Orvik::DataModel::Objects::CConstSurfaceMTProxy;
using Orvik::DataModel::Objects::CCurveMTProxy;
using Orvik::DataModel::Objects::CParamMTProxy;
using Orvik::DataModel::Objects::CStringMTProxy;
using Orvik::DataModel::Objects::CSurfaceMTProxy;
using Orvik::Math::CConstantBinaryFunction;
using Orvik::Math::CConstantFunction;
using Orvik::System::IThreadInvoker;
using OrvikTest::CEventCounter;
using OrvikTest::CFunctionCommand;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CQueueInvoker;

namespace {

// A source object that counts the calls made off its own thread (the source side), once that
// thread is known; GetInfo is the one call the destination side may make and is not counted.
// It also counts its writes and gestures, and can be made to report a null text.
template <class Base, class T> class TMTProxyRecordingSource : public Base {
public:
    T GetValue() const override {
        Check();
        if constexpr (std::is_same_v<T, const char*>) {
            if (nullText)
                return nullptr;
        }
        return Base::GetValue();
    }
    void SetValue(T value) override {
        Check();
        ++writes;
        if constexpr (std::is_same_v<T, const char*>)
            lastWriteWasNull = value == nullptr;
        Base::SetValue(value);
    }
    IEventProvider& GetValueChangedEvent() override {
        Check();
        return Base::GetValueChangedEvent();
    }
    IEventProvider& GetBeginCaptureEvent() override {
        Check();
        return Base::GetBeginCaptureEvent();
    }
    IEventProvider& GetEndCaptureEvent() override {
        Check();
        return Base::GetEndCaptureEvent();
    }
    bool IsCapturing() const override {
        Check();
        return Base::IsCapturing();
    }
    void BeginCapture() override {
        Check();
        ++begins;
        Base::BeginCapture();
    }
    void EndCapture() override {
        Check();
        Base::EndCapture();
    }

    void SetOwnThread(std::thread::id id) { m_ownThread = id; }

    mutable std::atomic<int> offThreadCalls{0};
    int writes = 0;
    int begins = 0;
    bool nullText = false;
    bool lastWriteWasNull = false;

private:
    void Check() const {
        if (m_ownThread != std::thread::id() && std::this_thread::get_id() != m_ownThread)
            ++offThreadCalls;
    }

    std::thread::id m_ownThread;
};

using CMTProxyCurveSource =
    TMTProxyRecordingSource<Orvik::DataModel::Objects::CCaptureCurve, const Orvik::Math::IFunction&>;
using CMTProxySurfaceSource =
    TMTProxyRecordingSource<Orvik::DataModel::Objects::CCaptureSurface, const Orvik::Math::IBinaryFunction&>;
using CMTProxyParamSource = TMTProxyRecordingSource<Orvik::DataModel::Objects::CCaptureParam, float>;
using CMTProxyStringSource = TMTProxyRecordingSource<Orvik::DataModel::Objects::CCaptureString, const char*>;

// Counts what is handed to an invoker and passes it on, withdrawal included.
class CMTProxyCountingInvoker : public virtual IThreadInvoker, public virtual Orvik::System::IThreadInvokerWithdrawal {
public:
    explicit CMTProxyCountingInvoker(IThreadInvoker& inner) : m_inner(inner) {}
    bool InvokeSync(ICommand* command, bool takeOwnership) override {
        ++syncCalls;
        return m_inner.InvokeSync(command, takeOwnership);
    }
    bool InvokeAsync(ICommand* command, bool takeOwnership) override {
        ++asyncCalls;
        return m_inner.InvokeAsync(command, takeOwnership);
    }
    void WithdrawPending(ICommand* command) override {
        if (auto* withdrawal = dynamic_cast<Orvik::System::IThreadInvokerWithdrawal*>(&m_inner))
            withdrawal->WithdrawPending(command);
    }

    std::atomic<int> syncCalls{0};
    std::atomic<int> asyncCalls{0};

private:
    IThreadInvoker& m_inner;
};

// The events of a proxy in order, each noted with whether it came on the test thread inside a
// batch of the destination invoker or inside a forwarding call.
class CMTProxyEventLog {
public:
    explicit CMTProxyEventLog(Orvik::Core::IConstCapture& capture, Orvik::Core::IValueChangedEventProvider& value)
        : m_begin(capture.GetBeginCaptureEvent(), [this] { Note("begin"); }),
          m_value(value.GetValueChangedEvent(), [this] { Note("value"); }),
          m_end(capture.GetEndCaptureEvent(), [this] { Note("end"); }) {}

    std::vector<std::string> events;
    int wrongThread = 0;

private:
    void Note(const char* name) {
        events.emplace_back(name);
        if (std::this_thread::get_id() != m_testThread)
            ++wrongThread;
    }

    std::thread::id m_testThread = std::this_thread::get_id();
    CEventCounter m_begin;
    CEventCounter m_value;
    CEventCounter m_end;
};

class MTProxy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sourceLoop.Start());
        destinationBatches.Start();
        std::thread::id loopThread;
        OnSource([&loopThread] { loopThread = std::this_thread::get_id(); });
        curve.SetOwnThread(loopThread);
        surface.SetOwnThread(loopThread);
        param.SetOwnThread(loopThread);
        text.SetOwnThread(loopThread);
        OnSource([this] {
            param.GetWritableInfo().SetMin(0.0f);
            param.GetWritableInfo().SetMax(100.0f);
        });
    }
    void TearDown() override {
        EXPECT_EQ(curve.offThreadCalls.load(), 0);
        EXPECT_EQ(surface.offThreadCalls.load(), 0);
        EXPECT_EQ(param.offThreadCalls.load(), 0);
        EXPECT_EQ(text.offThreadCalls.load(), 0);
        sourceLoop.Stop();
    }

    // Runs the body on the source side and waits for it.
    void OnSource(std::function<void()> body) { ASSERT_TRUE(sourceLoop.InvokeSync(new CFunctionCommand(body), true)); }
    // One batch of the destination side.
    void Deliver() { destinationTimer.TickAll(); }
    float CurveAt0(const Orvik::Math::IFunction& function) { return function.GetValue(0.0f); }

    // Destroyed last: the sources outlive the proxies of every test.
    CMTProxyCurveSource curve;
    CMTProxySurfaceSource surface;
    CMTProxyParamSource param;
    CMTProxyStringSource text;
    Orvik::System::CMessageLoop sourceLoop;
    CMTProxyCountingInvoker source{sourceLoop};
    CManualTimerProvider destinationTimer;
    CQueueInvoker destinationInner;
    Orvik::System::CThreadInvokerSerializer destinationBatches{&destinationInner, &destinationTimer};
    CMTProxyCountingInvoker destination{destinationBatches};
};

} // namespace

TEST_F(MTProxy, EveryKindConnectsOnTheSourceSideShowsItsValueAndDisconnectsThere) {
    OnSource([this] {
        curve.SetValue(CConstantFunction(3.0f));
        surface.SetValue(CConstantBinaryFunction(4.0f));
        param.SetValue(5.0f);
        text.SetValue("six");
    });
    {
        CConstCurveMTProxy constCurve(&curve, &destination, &source);
        CCurveMTProxy writableCurve(&curve, &destination, &source);
        CConstSurfaceMTProxy constSurface(&surface, &destination, &source);
        CSurfaceMTProxy writableSurface(&surface, &destination, &source);
        CConstParamMTProxy constParam(&param, &destination, &source);
        CParamMTProxy writableParam(&param, &destination, &source);
        CConstStringMTProxy constString(&text, &destination, &source);
        CStringMTProxy writableString(&text, &destination, &source);
        EXPECT_EQ(source.syncCalls.load(), 8); // one ConnectSource each
        EXPECT_EQ(CurveAt0(constCurve.GetValue()), 3.0f);
        EXPECT_EQ(CurveAt0(writableCurve.GetValue()), 3.0f);
        EXPECT_EQ(constSurface.GetValue().GetValue(0.0f, 0.0f), 4.0f);
        EXPECT_EQ(writableSurface.GetValue().GetValue(1.0f, 1.0f), 4.0f);
        EXPECT_EQ(constParam.GetValue(), 5.0f);
        EXPECT_EQ(writableParam.GetValue(), 5.0f);
        EXPECT_STREQ(constString.GetValue(), "six");
        EXPECT_STREQ(writableString.GetValue(), "six");
        EXPECT_EQ(&constParam.GetInfo(), &param.GetInfo()); // the source's own description
        EXPECT_EQ(&constCurve.GetInfo(), &curve.GetInfo());
    }
    EXPECT_EQ(source.syncCalls.load(), 16); // one DisconnectSource each
    // No listener of a proxy is left on the sources: these changes post nothing.
    const int posted = destination.asyncCalls.load();
    OnSource([this] {
        curve.SetValue(CConstantFunction(1.0f));
        surface.SetValue(CConstantBinaryFunction(1.0f));
        param.SetValue(1.0f);
        text.SetValue("one");
        param.BeginCapture();
        param.EndCapture();
    });
    EXPECT_EQ(destination.asyncCalls.load(), posted);
}

TEST_F(MTProxy, ChangesReachTheDestinationOnlyInsideItsBatches) {
    CConstCurveMTProxy proxy(&curve, &destination, &source);
    CMTProxyEventLog log(proxy, proxy);
    OnSource([this] { curve.SetValue(CConstantFunction(1.0f)); });
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(CurveAt0(proxy.GetValue()), 0.0f);
    Deliver();
    EXPECT_EQ(log.events, std::vector<std::string>{"value"});
    EXPECT_EQ(log.wrongThread, 0);
    EXPECT_EQ(CurveAt0(proxy.GetValue()), 1.0f);
}

// Coalescing: what the source does between two batches, and what the destination sees.
TEST_F(MTProxy, ChangesBetweenTwoBatchesAreCoalesced) {
    struct SCase {
        const char* name;
        std::function<void()> onSource;
        std::vector<std::string> events;
    };
    CConstCurveMTProxy curveProxy(&curve, &destination, &source);
    CConstParamMTProxy paramProxy(&param, &destination, &source);
    CConstStringMTProxy stringProxy(&text, &destination, &source);
    CMTProxyEventLog curveLog(curveProxy, curveProxy);
    CMTProxyEventLog paramLog(paramProxy, paramProxy);
    CMTProxyEventLog stringLog(stringProxy, stringProxy);
    const std::vector<SCase> cases = {
        {"two curves",
         [this] {
             curve.SetValue(CConstantFunction(1.0f));
             curve.SetValue(CConstantFunction(2.0f));
         },
         {"value"}},
        {"param 1, 2, 1",
         [this] {
             param.SetValue(1.0f);
             param.SetValue(2.0f);
             param.SetValue(1.0f);
         },
         {"value"}},
        {"param 2 and back to 1",
         [this] {
             param.SetValue(2.0f);
             param.SetValue(1.0f);
         },
         {}},
        {"string there and back",
         [this] {
             text.SetValue("x");
             text.SetValue("");
         },
         {}},
        {"a whole gesture",
         [this] {
             param.BeginCapture();
             param.EndCapture();
         },
         {}},
        {"gesture begins, then value",
         [this] {
             param.BeginCapture();
             param.SetValue(7.0f);
         },
         {"begin", "value"}},
        {"value, then the gesture ends",
         [this] {
             param.SetValue(8.0f);
             param.EndCapture();
         },
         {"value", "end"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        curveLog.events.clear();
        paramLog.events.clear();
        stringLog.events.clear();
        OnSource(c.onSource);
        Deliver();
        std::vector<std::string> all = curveLog.events;
        all.insert(all.end(), paramLog.events.begin(), paramLog.events.end());
        all.insert(all.end(), stringLog.events.begin(), stringLog.events.end());
        EXPECT_EQ(all, c.events);
    }
    EXPECT_EQ(CurveAt0(curveProxy.GetValue()), 2.0f);
    EXPECT_EQ(paramProxy.GetValue(), 8.0f);
    EXPECT_FALSE(paramProxy.IsCapturing());
    EXPECT_STREQ(stringProxy.GetValue(), "");
}

TEST_F(MTProxy, TwoCurveChangesCostOnePosting) {
    CConstCurveMTProxy proxy(&curve, &destination, &source);
    const int posted = destination.asyncCalls.load();
    OnSource([this] {
        curve.SetValue(CConstantFunction(1.0f));
        curve.SetValue(CConstantFunction(2.0f));
    });
    EXPECT_EQ(destination.asyncCalls.load(), posted + 1);
}

TEST_F(MTProxy, AProxyBuiltDuringASourceGestureSeesItAndItsEnd) {
    OnSource([this] { param.BeginCapture(); });
    CConstParamMTProxy proxy(&param, &destination, &source);
    EXPECT_TRUE(proxy.IsCapturing());
    CMTProxyEventLog log(proxy, proxy);
    OnSource([this] { param.EndCapture(); });
    Deliver();
    EXPECT_EQ(log.events, std::vector<std::string>{"end"});
    EXPECT_FALSE(proxy.IsCapturing());
}

TEST_F(MTProxy, UpdateProxyValueWithNothingPendingChangesNothing) {
    OnSource([this] { param.SetValue(4.0f); });
    CConstParamMTProxy proxy(&param, &destination, &source);
    CConstCurveMTProxy curveProxy(&curve, &destination, &source);
    const Orvik::Math::IFunction* shown = &curveProxy.GetValue();
    CMTProxyEventLog log(proxy, proxy);
    CMTProxyEventLog curveLog(curveProxy, curveProxy);
    proxy.UpdateProxyValue();
    curveProxy.UpdateProxyValue();
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(curveLog.events.empty());
    EXPECT_EQ(proxy.GetValue(), 4.0f);
    EXPECT_EQ(&curveProxy.GetValue(), shown);
}

// A delivery called by the owner takes what is pending; the queued posting then finds nothing.
TEST_F(MTProxy, TheOwnersUpdateTakesThePendingValueBeforeThePosting) {
    CConstCurveMTProxy proxy(&curve, &destination, &source);
    CMTProxyEventLog log(proxy, proxy);
    OnSource([this] { curve.SetValue(CConstantFunction(5.0f)); });
    proxy.UpdateProxyValue();
    EXPECT_EQ(CurveAt0(proxy.GetValue()), 5.0f);
    Deliver();
    EXPECT_EQ(log.events, std::vector<std::string>{"value"});
}

TEST_F(MTProxy, ParamDeliveriesTellNaNFromNumbers) {
    // A source that stores what it is given, NaN included (a live param clamps NaN away).
    class CRawParam
        : public virtual Orvik::DataModel::TICaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo> {
    public:
        float GetValue() const override { return m_value; }
        void SetValue(float value) override {
            m_value = value;
            m_changed.Notify();
        }
        const Orvik::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
        Orvik::DataModel::Objects::IConstParamInfo& GetInfo() override { return m_info; }
        IEventProvider& GetValueChangedEvent() override { return m_changed; }
        IEventProvider& GetBeginCaptureEvent() override { return m_capture.GetBeginCaptureEvent(); }
        IEventProvider& GetEndCaptureEvent() override { return m_capture.GetEndCaptureEvent(); }
        bool IsCapturing() const override { return m_capture.IsCapturing(); }
        void BeginCapture() override { m_capture.BeginCapture(); }
        void EndCapture() override { m_capture.EndCapture(); }

    private:
        float m_value = 1.0f;
        Orvik::DataModel::Objects::CParamInfo m_info;
        Orvik::Core::CEventProvider m_changed;
        Orvik::Core::CCapture m_capture;
    } raw;
    CParamMTProxy proxy(&raw, &destination, &source);
    std::vector<float> seen;
    CEventCounter changed(proxy.GetValueChangedEvent(), [&] { seen.push_back(proxy.GetValue()); });
    OnSource([&raw] { raw.SetValue(std::numeric_limits<float>::quiet_NaN()); });
    Deliver();
    OnSource([&raw] { raw.SetValue(std::numeric_limits<float>::quiet_NaN()); });
    Deliver();
    OnSource([&raw] { raw.SetValue(2.0f); });
    Deliver();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::isnan(seen[0]));
    EXPECT_EQ(seen[1], 2.0f);
    // The same rule decides a write: NaN over 2 is a change, -0 over +0 none.
    proxy.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(seen.size(), 3u);
    proxy.SetValue(0.0f);
    proxy.SetValue(-0.0f);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MTProxy, AStringProxyNeverShowsNull) {
    OnSource([this] { text.nullText = true; });
    CConstStringMTProxy proxy(&text, &destination, &source);
    ASSERT_NE(proxy.GetValue(), nullptr);
    EXPECT_STREQ(proxy.GetValue(), "");
    OnSource([this] {
        text.nullText = false;
        text.SetValue("t");
        text.nullText = true;
    });
    Deliver(); // the change was read while the text was still "t"
    EXPECT_STREQ(proxy.GetValue(), "t");
}

// Forwarding: each writable call reaches the source on its own thread while the caller waits.
TEST_F(MTProxy, WritesOfAParamAreForwardedAndAnnouncedOnce) {
    CParamMTProxy proxy(&param, &destination, &source);
    CMTProxyEventLog log(proxy, proxy);
    std::vector<float> seen;
    CEventCounter values(proxy.GetValueChangedEvent(), [&] { seen.push_back(proxy.GetValue()); });
    const int posted = destination.asyncCalls.load();

    proxy.SetValue(0.0f); // the visible value
    EXPECT_EQ(param.writes, 1);
    EXPECT_TRUE(log.events.empty());

    proxy.SetValue(30.0f);
    EXPECT_EQ(param.writes, 2);
    EXPECT_EQ(seen, std::vector<float>{30.0f});
    EXPECT_EQ(destination.asyncCalls.load(), posted); // the source's own notification posted nothing
    Deliver();
    EXPECT_EQ(seen.size(), 1u);

    proxy.SetValue(500.0f); // the source clamps to 100
    EXPECT_EQ(seen, (std::vector<float>{30.0f, 500.0f}));
    Deliver();
    EXPECT_EQ(seen, (std::vector<float>{30.0f, 500.0f, 100.0f}));
}

TEST_F(MTProxy, GesturesAreForwardedAndAnnouncedOnce) {
    CParamMTProxy proxy(&param, &destination, &source);
    CMTProxyEventLog log(proxy, proxy);
    const int posted = destination.asyncCalls.load();
    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_EQ(param.begins, 2);
    EXPECT_TRUE(proxy.IsCapturing());
    proxy.EndCapture();
    EXPECT_FALSE(proxy.IsCapturing());
    EXPECT_EQ(destination.asyncCalls.load(), posted);
    Deliver();
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "end"}));
    bool sourceCapturing = true;
    OnSource([&] { sourceCapturing = param.IsCapturing(); });
    EXPECT_FALSE(sourceCapturing);
}

TEST_F(MTProxy, ANullTextWriteComparesAsEmptyAndReachesTheSourceAsNull) {
    OnSource([this] { text.SetValue("x"); });
    CStringMTProxy proxy(&text, &destination, &source);
    CMTProxyEventLog log(proxy, proxy);
    proxy.SetValue(nullptr);
    EXPECT_TRUE(text.lastWriteWasNull);
    EXPECT_STREQ(proxy.GetValue(), "");
    EXPECT_EQ(log.events, std::vector<std::string>{"value"});
    proxy.SetValue("");
    EXPECT_EQ(log.events.size(), 1u);
    proxy.SetValue("y");
    Deliver();
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_STREQ(proxy.GetValue(), "y");
}

// The argument is the proxy's own visible copy: the forwarded clone must not be the copy that
// gets replaced (ASan would see it freed).
TEST_F(MTProxy, ACurveWrittenWithItsOwnValueIsForwardedSafely) {
    OnSource([this] { curve.SetValue(CConstantFunction(6.0f)); });
    CCurveMTProxy proxy(&curve, &destination, &source);
    CSurfaceMTProxy surfaceProxy(&surface, &destination, &source);
    CMTProxyEventLog log(proxy, proxy);
    proxy.SetValue(proxy.GetValue());
    surfaceProxy.SetValue(surfaceProxy.GetValue());
    EXPECT_EQ(CurveAt0(proxy.GetValue()), 6.0f);
    EXPECT_TRUE(log.events.empty()); // the source's change comes back as a delivery
    Deliver();
    EXPECT_EQ(log.events, std::vector<std::string>{"value"});
    EXPECT_EQ(CurveAt0(proxy.GetValue()), 6.0f);
    proxy.SetValue(CConstantFunction(9.0f));
    Deliver();
    float stored = 0.0f;
    OnSource([&] { stored = curve.GetValue().GetValue(0.0f); });
    EXPECT_EQ(stored, 9.0f);
}

TEST_F(MTProxy, DestroyingAProxyDuringASourceGestureAnnouncesNoEnd) {
    OnSource([this] { param.BeginCapture(); });
    OrvikTest::SCallCounter ends;
    {
        CConstParamMTProxy proxy(&param, &destination, &source);
        proxy.GetEndCaptureEvent().AddListener(&ends);
    }
    OnSource([this] { param.EndCapture(); });
    Deliver();
    EXPECT_EQ(ends.count, 0);
}

// A posting still queued when its proxy goes is withdrawn: the batch must not run it (ASan).
TEST_F(MTProxy, APostingOfADestroyedProxyNeverRuns) {
    auto proxy = std::make_unique<CConstCurveMTProxy>(&curve, &destination, &source);
    auto paramProxy = std::make_unique<CConstParamMTProxy>(&param, &destination, &source);
    OnSource([this] {
        curve.SetValue(CConstantFunction(1.0f));
        param.SetValue(3.0f);
        param.BeginCapture();
    });
    proxy.reset();
    paramProxy.reset();
    Deliver();
    OnSource([this] { param.EndCapture(); });
}

TEST_F(MTProxy, AProxyDestroyedByAnEarlierCommandOfTheBatchDoesNotRunItsPosting) {
    auto proxy = std::make_unique<CConstCurveMTProxy>(&curve, &destination, &source);
    destinationBatches.InvokeAsync(new CFunctionCommand([&proxy] { proxy.reset(); }), true);
    OnSource([this] { curve.SetValue(CConstantFunction(1.0f)); });
    Deliver();
    EXPECT_EQ(proxy, nullptr);
}

// The source's loop has stopped: the proxy cannot connect, holds no listeners, shows a zero value
// and does not try to disconnect.
TEST_F(MTProxy, AProxyThatCouldNotConnectShowsZeroAndHoldsNoListener) {
    sourceLoop.Stop();
    curve.SetOwnThread(std::this_thread::get_id());
    surface.SetOwnThread(std::this_thread::get_id());
    param.SetOwnThread(std::this_thread::get_id());
    text.SetOwnThread(std::this_thread::get_id());
    param.SetValue(5.0f);
    curve.SetValue(CConstantFunction(5.0f));
    text.SetValue("five");
    {
        CCurveMTProxy curveProxy(&curve, &destination, &source);
        CConstSurfaceMTProxy surfaceProxy(&surface, &destination, &source);
        CParamMTProxy paramProxy(&param, &destination, &source);
        CConstStringMTProxy stringProxy(&text, &destination, &source);
        EXPECT_EQ(curveProxy.GetValue().GetValue(123.0f), 0.0f);
        EXPECT_EQ(surfaceProxy.GetValue().GetValue(1.0f, 2.0f), 0.0f);
        EXPECT_EQ(paramProxy.GetValue(), 0.0f);
        EXPECT_STREQ(stringProxy.GetValue(), "");
        const int syncCalls = source.syncCalls.load();
        // Not connected: no delivery is ever posted...
        param.SetValue(6.0f);
        curve.SetValue(CConstantFunction(6.0f));
        text.SetValue("six");
        EXPECT_EQ(destination.asyncCalls.load(), 0);
        // ...and a forwarded write that cannot run changes nothing.
        CMTProxyEventLog log(paramProxy, paramProxy);
        paramProxy.SetValue(9.0f);
        paramProxy.BeginCapture();
        curveProxy.SetValue(CConstantFunction(9.0f));
        EXPECT_EQ(paramProxy.GetValue(), 0.0f);
        EXPECT_FALSE(paramProxy.IsCapturing());
        EXPECT_EQ(curveProxy.GetValue().GetValue(0.0f), 0.0f);
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(param.GetValue(), 6.0f);
        EXPECT_EQ(source.syncCalls.load(), syncCalls + 3);
    }
    EXPECT_EQ(source.syncCalls.load(), 4 + 3); // no DisconnectSource was tried
}

// The source's loop stops while proxies are connected: their writes change nothing, and their
// destruction takes the listeners off on the destination side.
TEST_F(MTProxy, AProxyWhoseSourceLoopStoppedKeepsItsStateAndLeavesNoListener) {
    OnSource([this] { param.SetValue(5.0f); });
    auto proxy = std::make_unique<CParamMTProxy>(&param, &destination, &source);
    auto stringProxy = std::make_unique<CStringMTProxy>(&text, &destination, &source);
    auto log = std::make_unique<CMTProxyEventLog>(*proxy, *proxy);
    sourceLoop.Stop();
    param.SetOwnThread(std::this_thread::get_id());
    text.SetOwnThread(std::this_thread::get_id());
    proxy->SetValue(7.0f);
    proxy->BeginCapture();
    stringProxy->SetValue("lost");
    EXPECT_EQ(proxy->GetValue(), 5.0f);
    EXPECT_FALSE(proxy->IsCapturing());
    EXPECT_STREQ(stringProxy->GetValue(), "");
    EXPECT_TRUE(log->events.empty());
    log.reset();
    proxy.reset();
    stringProxy.reset();
    const int posted = destination.asyncCalls.load();
    param.SetValue(8.0f); // would reach a destroyed proxy
    text.SetValue("gone");
    EXPECT_EQ(destination.asyncCalls.load(), posted);
}
