// The editor's side of the spectrum curves: one tick of twelve curve timer proxies that all have a
// change pending (each takes a fresh copy from its output holder), and how long each of those
// copies holds the plug-in's outputs lock, which the streaming thread's SyncOutputData then waits
// for.
#include "Orvik/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Orvik/DataModel/CaptureObjectTimerProxy.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/System/CriticalSection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Orvik;

using CBenchCurve = Math::TLUTFunction<Math::CSplineLookupTable>;
using CBenchHolder =
    Audio::Plugin::TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CBenchProxy =
    DataModel::TConstCaptureObjectTimerProxy<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;

constexpr int kBenchCurves = 12;

// The outputs lock, timed: how long it is held from each Lock to its Unlock.
class CTimedLock : public virtual Core::ILock {
public:
    void Lock() override {
        m_lock.Lock();
        m_since = std::chrono::steady_clock::now();
    }
    void Unlock() override {
        heldNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - m_since).count();
        ++holds;
        m_lock.Unlock();
    }

    double heldNs = 0.0;
    long long holds = 0;

private:
    System::CCriticalSection m_lock;
    std::chrono::steady_clock::time_point m_since;
};

// A timer provider that only keeps the commands: the benchmark runs the ticks itself.
class CBenchTimers : public virtual System::ITimerProvider {
public:
    void AddTimer(int, Core::ICommand* command) override { commands.push_back(command); }
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override {
        std::erase(commands, command);
        if (deleteIt) {
            delete command;
            command = nullptr;
        }
    }
    std::vector<Core::ICommand*> commands;
};

void BM_TickTwelvePendingCurveProxies(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    CTimedLock outputsLock;
    DataModel::Objects::CCurveInfo info;
    CBenchCurve curve;
    curve.GetTable().SetCount(points);
    curve.GetTable().SetMax(22000.0f);
    for (int i = 0; i < points; ++i)
        curve.GetTable().SetValue(i, -0.001f * static_cast<float>(i));
    std::vector<std::unique_ptr<CBenchHolder>> holders;
    for (int i = 0; i < kBenchCurves; ++i) {
        holders.push_back(std::make_unique<CBenchHolder>());
        holders.back()->SetInfo(&info);
        holders.back()->SetValue(curve);
        holders.back()->SetLock(&outputsLock);
    }
    CBenchTimers timers;
    std::vector<std::unique_ptr<CBenchProxy>> proxies;
    for (auto& holder : holders)
        proxies.push_back(std::make_unique<CBenchProxy>(*holder, &timers));
    outputsLock.heldNs = 0.0;
    outputsLock.holds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& holder : holders)
            holder->NotifyValueChanged(); // as SyncOutputData does after a publication
        state.ResumeTiming();
        for (Core::ICommand* tick : timers.commands)
            tick->Execute();
        benchmark::DoNotOptimize(proxies.front()->GetValue().GetValue(0.0f));
    }
    state.counters["lock_held_us_per_copy"] = outputsLock.heldNs / 1000.0 / static_cast<double>(outputsLock.holds);
    state.counters["copies_per_tick"] =
        benchmark::Counter(static_cast<double>(outputsLock.holds), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * kBenchCurves * points * static_cast<std::int64_t>(sizeof(float)));
}
BENCHMARK(BM_TickTwelvePendingCurveProxies)->Arg(512)->Arg(16384)->Unit(benchmark::kMicrosecond);

} // namespace
