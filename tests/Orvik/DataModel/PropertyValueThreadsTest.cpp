// Tests of the multi-thread kind of value wrapper: its own events are thread-safe, so listeners and
// wrappers may come and go on one thread while the target's thread-safe event fires on another.
#include "Orvik/DataModel/PropertyValue.h"

#include "Orvik/Core/Value.h"
#include "Orvik/System/MTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using Orvik::System::CMTEventProvider;

namespace {

using CThreadedSetting = Orvik::Core::TValue<float, CMTEventProvider>;
using CThreadedSettingParam =
    Orvik::DataModel::TCaptureValueWrapper<CThreadedSetting, Orvik::DataModel::Objects::IConstParamInfo,
                                           Orvik::DataModel::Objects::CParamInfo, float, float, CMTEventProvider>;

CThreadedSettingParam* NewThreadedSettingParam(CThreadedSetting& setting) {
    return new CThreadedSettingParam(&setting, &Orvik::Core::TIConstValue<float>::GetValue,
                                     &Orvik::Core::TIValue<float>::SetValue, nullptr, nullptr,
                                     &setting.GetValueChangedEvent());
}

struct SThreadedCallCounter : Orvik::Core::ICommand {
    void Execute() override { calls.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<long> calls{0};
};

} // namespace

TEST(PropertyValueThreads, OwnEventsOfTheMultiThreadKindAreThreadSafe) {
    CThreadedSetting setting;
    const std::unique_ptr<CThreadedSettingParam> wrapper(NewThreadedSettingParam(setting));
    EXPECT_NE(dynamic_cast<CMTEventProvider*>(&wrapper->GetValueChangedEvent()), nullptr);
    EXPECT_NE(dynamic_cast<CMTEventProvider*>(&wrapper->GetBeginCaptureEvent()), nullptr);
    EXPECT_NE(dynamic_cast<CMTEventProvider*>(&wrapper->GetEndCaptureEvent()), nullptr);
}

TEST(PropertyValueThreads, RelaysEveryFiringWhileListenersAndWrappersComeAndGo) {
    CThreadedSetting setting;
    const std::unique_ptr<CThreadedSettingParam> wrapper(NewThreadedSettingParam(setting));
    SThreadedCallCounter relayed;
    wrapper->GetValueChangedEvent().AddListener(&relayed);

    std::atomic<bool> stop{false};
    long writes = 0;
    std::thread writer([&] {
        // Every write is a change, so the setting fires each time.
        while (!stop.load(std::memory_order_relaxed))
            setting.SetValue(++writes % 2 == 0 ? 1.0f : 2.0f);
    });
    while (relayed.calls.load() == 0)
        std::this_thread::yield(); // the writer runs: the churn below overlaps its firings

    SThreadedCallCounter transient;
    for (int round = 0; round < 20000; ++round) {
        wrapper->GetValueChangedEvent().AddListener(&transient);
        const std::unique_ptr<CThreadedSettingParam> another(NewThreadedSettingParam(setting));
        another->GetValueChangedEvent().AddListener(&transient);
        wrapper->GetValueChangedEvent().RemoveListener(&transient);
        another->GetValueChangedEvent().RemoveListener(&transient);
    }
    stop = true;
    writer.join();

    EXPECT_EQ(relayed.calls.load(), writes); // one relay per firing, none lost or doubled
    wrapper->GetValueChangedEvent().RemoveListener(&relayed);
}
