// Stress tests of the proxies on real threads: the spectrum-curve road (an audio-side writer
// publishing into the plug-in's output holders under the outputs lock while the editor ticks timer
// proxies over them) and the model-thread road (a message loop changing model objects while the
// editor runs the batches of multi-thread proxies). Short by default; ORVIK_PROXY_STRESS_ROUNDS
// makes them long (run the long form under the tsan preset by hand).
#include "Orvik/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Orvik/Core/AutoLock.h"
#include "Orvik/DataModel/AtomicParam.h"
#include "Orvik/DataModel/CaptureObjectTimerProxy.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureObjectMTProxies.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/MessageLoop.h"
#include "Orvik/System/ThreadInvokerSerializer.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

// Rounds of the writers: short in the suite, as many as the environment asks for by hand.
int StressRounds(int shortRounds) {
    if (const char* configured = std::getenv("ORVIK_PROXY_STRESS_ROUNDS")) {
        const int rounds = std::atoi(configured);
        if (rounds > 0)
            return rounds;
    }
    return shortRounds;
}

// A curve whose every point holds the same number: a copy taken whole reads that number
// everywhere; a torn one would not.
using CStressCurve = Math::TLUTFunction<Math::CLinearLookupTable>;
constexpr int kStressPoints = 256;

void FillStressCurve(CStressCurve& curve, float number) {
    for (int i = 0; i < kStressPoints; ++i)
        curve.GetTable().SetValue(i, number);
}

CStressCurve MakeStressCurve(float number) {
    CStressCurve curve;
    curve.GetTable().SetCount(kStressPoints);
    curve.GetTable().SetMin(0.0f);
    curve.GetTable().SetMax(static_cast<float>(kStressPoints - 1));
    FillStressCurve(curve, number);
    return curve;
}

// Checks that each value one reader sees is whole and never falls.
class CRisingCheck {
public:
    void SeeCurve(const Math::IFunction& curve) {
        const float first = curve.GetValue(0.0f);
        const float middle = curve.GetValue(kStressPoints / 2.0f + 0.5f);
        const float last = curve.GetValue(static_cast<float>(kStressPoints - 1));
        if (first != middle || first != last)
            ++torn;
        See(first);
    }
    void See(float number) {
        if (number < latest)
            ++fallen;
        latest = std::max(latest, number);
    }

    float latest = 0.0f;
    int torn = 0;
    int fallen = 0;
};

using CStressHolder = Audio::Plugin::TMTCaptureObjectFactory<const Math::IFunction&, IConstCurveInfo>;
using CStressCurveTimerProxy = DataModel::TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo>;
constexpr int kStressHolders = 3;

// A model-thread param that keeps the greatest value written, for the same reason.
class CStressModelParam : public DataModel::Objects::CCaptureParam {
public:
    CStressModelParam() {
        GetWritableInfo().SetMin(0.0f);
        GetWritableInfo().SetMax(1.0e9f);
    }
    void SetValue(float value) override { CCaptureParam::SetValue(std::max(value, GetValue())); }
};

} // namespace

TEST(ProxyStress, TheSpectrumCurveRoadDeliversWholeRisingCurvesAndTheLastOneAtTheEnd) {
    const int rounds = StressRounds(3000);
    System::CCriticalSection outputsLock;
    DataModel::Objects::CCurveInfo info;
    std::vector<std::unique_ptr<CStressHolder>> holders;
    CStressCurve published = MakeStressCurve(0.0f);
    for (int i = 0; i < kStressHolders; ++i) {
        holders.push_back(std::make_unique<CStressHolder>());
        holders.back()->SetInfo(&info);
        holders.back()->SetValue(published);
        holders.back()->SetLock(&outputsLock);
    }
    OrvikTest::CAtomicParam param(true); // a host-style param that keeps the greatest value

    OrvikTest::CManualTimerProvider editorTimers;
    std::vector<std::unique_ptr<CStressCurveTimerProxy>> proxies;
    for (auto& holder : holders)
        proxies.push_back(std::make_unique<CStressCurveTimerProxy>(*holder, &editorTimers));
    DataModel::Objects::CCaptureParamTimerProxy paramProxy(&param, &editorTimers);
    std::vector<CRisingCheck> checks(kStressHolders);
    CRisingCheck paramCheck;

    std::atomic<bool> writerDone{false};
    std::atomic<long long> writerAllocations{-1};
    // The audio side: publishes as SyncOutputData does (every value stored, then each one notified,
    // all under the outputs lock), then changes the host param and its gesture.
    std::thread writer([&] {
        long long allocations = 0;
        for (int seq = 1; seq <= rounds; ++seq) {
            OrvikTest::CThreadAllocationCounter counter;
            FillStressCurve(published, static_cast<float>(seq));
            {
                Core::CAutoLock lock(&outputsLock);
                for (auto& holder : holders)
                    holder->StoreValue(published);
                for (auto& holder : holders)
                    holder->NotifyValueChanged();
            }
            if (seq % 64 == 1)
                param.BeginCapture();
            param.SetValue(static_cast<float>(seq));
            if (seq % 64 == 32)
                param.EndCapture();
            if (seq > 1) // the first store sizes the holders' copies
                allocations += counter.Count();
        }
        writerAllocations = allocations;
        writerDone = true;
    });

    // The editor: ticks, reads, writes and gestures through the writable param proxy, and builds and
    // destroys timer proxies over the same holders while the writer runs.
    std::vector<std::unique_ptr<CStressCurveTimerProxy>> passing;
    for (int iteration = 0; !writerDone.load() || iteration < 10; ++iteration) {
        editorTimers.TickAll();
        for (int i = 0; i < kStressHolders; ++i)
            checks[static_cast<std::size_t>(i)].SeeCurve(proxies[static_cast<std::size_t>(i)]->GetValue());
        paramCheck.See(paramProxy.GetValue());
        if (iteration % 8 == 0) {
            paramProxy.BeginCapture();
            paramProxy.SetValue(paramProxy.GetValue());
            paramProxy.EndCapture();
        }
        if (iteration % 3 == 0)
            passing.push_back(
                std::make_unique<CStressCurveTimerProxy>(*holders[iteration % kStressHolders], &editorTimers));
        if (passing.size() > 4)
            passing.erase(passing.begin());
        for (auto& proxy : passing) {
            CRisingCheck once;
            once.SeeCurve(proxy->GetValue());
            EXPECT_EQ(once.torn, 0);
        }
    }
    writer.join();
    passing.clear();
    editorTimers.TickAll();

    EXPECT_EQ(writerAllocations.load(), 0); // the streaming side never allocates
    for (int i = 0; i < kStressHolders; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(checks[static_cast<std::size_t>(i)].torn, 0);
        EXPECT_EQ(checks[static_cast<std::size_t>(i)].fallen, 0);
        EXPECT_EQ(proxies[static_cast<std::size_t>(i)]->GetValue().GetValue(0.0f), static_cast<float>(rounds));
    }
    EXPECT_EQ(paramCheck.fallen, 0);
    EXPECT_EQ(paramProxy.GetValue(), static_cast<float>(rounds));
    EXPECT_FALSE(paramProxy.IsCapturing());
}

namespace {

// The model thread's own work: changes its curve, param and string to the next number and posts
// itself again, until it is told to stop.
class CStressModelChanger : public Core::ICommand {
public:
    explicit CStressModelChanger(System::CMessageLoop& loop) : m_loop(loop) { curve.SetValue(m_curve); }
    void Execute() override {
        ++seq;
        const float number = static_cast<float>(seq);
        FillStressCurve(m_curve, number);
        curve.SetValue(m_curve);
        param.SetValue(number);
        text.SetValue(std::to_string(seq).c_str());
        if (!stop.load())
            m_loop.InvokeAsync(this, false);
        else
            stopped.Notify();
    }

    DataModel::Objects::CCaptureCurve curve;
    CStressModelParam param;
    DataModel::Objects::CCaptureString text;
    int seq = 0; // model thread only
    std::atomic<bool> stop{false};
    OrvikTest::CCountSignal stopped;

private:
    System::CMessageLoop& m_loop;
    CStressCurve m_curve = MakeStressCurve(0.0f);
};

} // namespace

TEST(ProxyStress, TheModelThreadRoadDeliversWholeRisingValuesAndTheLastOnesAtTheEnd) {
    const int iterations = StressRounds(400);
    System::CMessageLoop modelLoop;
    ASSERT_TRUE(modelLoop.Start());
    OrvikTest::CManualTimerProvider windowTimer;
    OrvikTest::CQueueInvoker windowInner;
    System::CThreadInvokerSerializer window(&windowInner, &windowTimer);
    window.Start();
    CStressModelChanger model(modelLoop);
    {
        using namespace DataModel::Objects;
        CConstCurveMTProxy curveProxy(&model.curve, &window, &modelLoop);
        CConstParamMTProxy paramProxy(&model.param, &window, &modelLoop);
        CConstStringMTProxy stringProxy(&model.text, &window, &modelLoop);
        CParamMTProxy writableParam(&model.param, &window, &modelLoop);
        CRisingCheck curveCheck;
        CRisingCheck paramCheck;
        CRisingCheck textCheck;
        modelLoop.InvokeAsync(&model, false);

        std::vector<std::unique_ptr<CConstCurveMTProxy>> passingCurves;
        std::vector<std::unique_ptr<CConstStringMTProxy>> passingTexts;
        for (int iteration = 0; iteration < iterations; ++iteration) {
            if (iteration % 5 != 4) // some batches are skipped: postings pile up
                windowTimer.TickAll();
            curveCheck.SeeCurve(curveProxy.GetValue());
            paramCheck.See(paramProxy.GetValue());
            textCheck.See(std::stof(stringProxy.GetValue()[0] != '\0' ? stringProxy.GetValue() : "0"));
            if (iteration % 7 == 0) {
                writableParam.BeginCapture();
                writableParam.SetValue(writableParam.GetValue() + 1000.0f);
                writableParam.EndCapture();
            }
            // Built, then destroyed while their postings are queued.
            if (iteration % 3 == 0) {
                passingCurves.push_back(std::make_unique<CConstCurveMTProxy>(&model.curve, &window, &modelLoop));
                passingTexts.push_back(std::make_unique<CConstStringMTProxy>(&model.text, &window, &modelLoop));
            }
            if (iteration % 3 == 2) {
                passingCurves.clear();
                passingTexts.clear();
            }
        }
        model.stop = true;
        ASSERT_TRUE(model.stopped.WaitFor());
        passingCurves.clear();
        passingTexts.clear();
        // Drain: the model thread has run everything posted before, then one batch delivers.
        ASSERT_TRUE(modelLoop.InvokeSync(new OrvikTest::CFunctionCommand([] {}), true));
        windowTimer.TickAll();

        EXPECT_EQ(curveCheck.torn, 0);
        EXPECT_EQ(curveCheck.fallen, 0);
        EXPECT_EQ(paramCheck.fallen, 0);
        EXPECT_EQ(textCheck.fallen, 0);
        float lastParam = 0.0f;
        std::string lastText;
        float lastCurve = 0.0f;
        ASSERT_TRUE(modelLoop.InvokeSync(new OrvikTest::CFunctionCommand([&] {
                                             lastParam = model.param.GetValue();
                                             lastText = model.text.GetValue();
                                             lastCurve = model.curve.GetValue().GetValue(0.0f);
                                         }),
                                         true));
        EXPECT_EQ(curveProxy.GetValue().GetValue(0.0f), lastCurve);
        EXPECT_EQ(paramProxy.GetValue(), lastParam);
        EXPECT_EQ(writableParam.GetValue(), lastParam);
        EXPECT_EQ(std::string(stringProxy.GetValue()), lastText);
        EXPECT_FALSE(writableParam.IsCapturing());
    }
    modelLoop.Stop();
}
