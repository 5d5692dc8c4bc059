// Tests of what the plug-in's exposure hands a skin model: the pause switches of the five kinds of
// timer proxy, the params over a MIDI CC setting brought to the editor's thread by a timer proxy,
// the adoption of objects into a real skin model, and the order rule for adopting them while
// another thread keeps changing the setting.
#include "Orvik/Audio/Plugin/ExposureWrappers.h"

#include "Orvik/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik;
using Audio::Plugin::AdoptCallbackHelper;
using Audio::Plugin::AdoptCaptureObjectWrapper;
using Audio::Plugin::AdoptMIDICCMessageTimerProxy;
using Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Audio::Plugin::CMIDICCMessage;
using Audio::Plugin::CMIDICCSetting;
using Audio::Plugin::CreateEnableWrapper;
using Audio::Plugin::CreateMIDICCSettingWrapper;
using Audio::Plugin::CreatePauseWrapper;
using Audio::Plugin::IMIDICCSetting;
using CoreUtilities::CCallbackHelper;
using DataModel::CCaptureTimerProxyBase;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using OrvikTest::CEventCounter;
using OrvikTest::CManualTimerProvider;
using SkinEngine::CSkinModel;
using SkinEngine::IParamWrapper;
using SkinEngine::ISkinModel;

namespace {

// The description an exposure gives a param: a name and a range the wrapper must take over.
CParamInfo ExposedInfo(const char* name, float max) {
    // Fields not set here keep CParamInfo's defaults. The tests read back exactly this name and
    // this max through the wrapper, which shows that the description was taken over.
    CParamInfo info;
    info.SetName(name);
    info.SetMax(max);
    return info;
}

// ---- Pause switches

// One timer proxy over a real source of its kind, driven by a hand-run timer.
class IPauseRig {
public:
    virtual ~IPauseRig() = default;
    virtual CCaptureTimerProxyBase& Proxy() = 0;
    // Hands a raw pointer to the caller, who must delete it. The switch refers to the rig's proxy,
    // so it has to go before the rig does.
    virtual IParamWrapper* CreateSwitch(const IConstParamInfo& info) = 0;
    // A change of the source, different at every round.
    virtual void ChangeSource(int round) = 0;

    // Lives in the base class so that it is built before the derived rig's proxy and destroyed
    // after it; the proxy is constructed with its address.
    CManualTimerProvider timers;
};

// Source: the real object the proxy reads; Change: how a round changes it.
template <class ProxyT, class Source> class TPauseRig final : public IPauseRig {
public:
    using Change = void (*)(Source&, int);

    // The source is prepared before the proxy exists, so the proxy starts from a source in its
    // final shape. Some proxy types take their source by reference and others by pointer; the
    // compile-time test picks whichever constructor ProxyT has, which lets one rig serve all five
    // kinds.
    template <class Prepare> TPauseRig(Prepare prepare, Change change) : m_change(change) {
        prepare(m_source);
        if constexpr (std::is_constructible_v<ProxyT, Source&, System::ITimerProvider*>)
            m_proxy = std::make_unique<ProxyT>(m_source, &timers);
        else
            m_proxy = std::make_unique<ProxyT>(&m_source, &timers);
    }
    CCaptureTimerProxyBase& Proxy() override { return *m_proxy; }
    // The switch is a param whose getter and setter are the proxy's IsPaused and SetPaused. Unlike
    // the setting wrappers further down, it is given no changed event, which fits the test's check
    // that a pause set directly on the proxy is not relayed.
    IParamWrapper* CreateSwitch(const IConstParamInfo& info) override {
        return CreatePauseWrapper(m_proxy.get(), info, &CCaptureTimerProxyBase::IsPaused,
                                  &CCaptureTimerProxyBase::SetPaused, nullptr, nullptr);
    }
    void ChangeSource(int round) override { m_change(m_source, round); }

private:
    // Declared before m_proxy, because members are destroyed in reverse order: the proxy goes
    // first, while the source it was built over still exists.
    Source m_source;
    std::unique_ptr<ProxyT> m_proxy;
    Change m_change;
};

// The plug-in's output holders, as the exposure's object timer proxies read them.
template <class T, class InfoI, class Info>
class TPauseHolder : public Audio::Plugin::TMTCaptureObjectFactory<T, InfoI> {
public:
    // The info is handed over in the body because m_info is constructed only after the base class;
    // by then the address refers to a finished object.
    TPauseHolder() { this->SetInfo(&m_info); }

private:
    Info m_info;
};
using CPauseCurveHolder =
    TPauseHolder<const Math::IFunction&, DataModel::Objects::IConstCurveInfo, DataModel::Objects::CCurveInfo>;
using CPauseStringHolder =
    TPauseHolder<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CPauseSurfaceHolder =
    TPauseHolder<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo>;

// Rounds are written as plain param values, 1 and 2 in the test, so the range is widened to keep
// them well inside it.
void PrepareParam(CCaptureParam& param) { param.GetWritableInfo().SetMax(1000.0f); }
void ChangeParam(CCaptureParam& param, int round) { param.SetValue(static_cast<float>(round)); }
// The holders need no setup, but the rig's constructor calls a prepare function for any source, so
// this one fills the place.
template <class Holder> void PrepareNothing(Holder&) {}
void ChangeCurve(CPauseCurveHolder& holder, int round) {
    // The round becomes the function's constant, so round 1 and round 2 give curves that differ at
    // each point.
    holder.SetValue(Math::CConstantFunction(static_cast<float>(round)));
}
// The temporary string lives until SetValue returns, which keeps the pointer valid for the length
// of the call. Round 2 is passed as the text 2.
void ChangeString(CPauseStringHolder& holder, int round) { holder.SetValue(std::to_string(round).c_str()); }
void ChangeSurface(CPauseSurfaceHolder& holder, int round) {
    holder.SetValue(Math::CConstantBinaryFunction(static_cast<float>(round)));
}

// Holds a factory rather than a finished rig, so a test gets fresh timers, source and proxy, with
// no paused state left over from an earlier run.
struct SPauseCase {
    const char* kind;
    std::function<std::unique_ptr<IPauseRig>()> make;
};

const std::vector<SPauseCase>& PauseCases() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The lambdas capture nothing and can be called repeatedly.
    static const std::vector<SPauseCase> cases = {
        {"writable param",
         [] { return std::make_unique<TPauseRig<CCaptureParamTimerProxy, CCaptureParam>>(PrepareParam, ChangeParam); }},
        {"read-only param",
         [] {
             // Only the proxy is read-only. Its source is still a writable CCaptureParam, since
             // the rig has to change it behind the proxy's back.
             return std::make_unique<TPauseRig<CConstCaptureParamTimerProxy, CCaptureParam>>(PrepareParam, ChangeParam);
         }},
        {"curve",
         [] {
             return std::make_unique<TPauseRig<Audio::Plugin::CConstCurveTimerProxy, CPauseCurveHolder>>(
                 PrepareNothing<CPauseCurveHolder>, ChangeCurve);
         }},
        {"string",
         [] {
             return std::make_unique<TPauseRig<Audio::Plugin::CConstStringTimerProxy, CPauseStringHolder>>(
                 PrepareNothing<CPauseStringHolder>, ChangeString);
         }},
        {"surface",
         [] {
             return std::make_unique<TPauseRig<Audio::Plugin::CConstSurfaceTimerProxy, CPauseSurfaceHolder>>(
                 PrepareNothing<CPauseSurfaceHolder>, ChangeSurface);
         }},
    };
    return cases;
}

// ---- MIDI CC setting params

struct SSettingCase {
    const char* field;
    // Returns a new wrapper that the caller owns. It refers to the setting passed in, so the
    // setting must outlive it.
    std::function<IParamWrapper*(CMIDICCSetting&, const IConstParamInfo&)> create;
    std::function<void(CMIDICCSetting&)> change; // made on another thread
    float changed;                               // the param's value after the change
    float edited;                                // a value written through the param
    float stored;                                // what the setting holds after that write
    // Reads the setting directly, not through the param, and turns the field into a float so that
    // one comparison fits integer, float and boolean fields.
    std::function<float(const CMIDICCSetting&)> read;
};

const std::vector<SSettingCase>& SettingCases() {
    static const std::vector<SSettingCase> cases = {
        {"channel",
         [](CMIDICCSetting& s, const IConstParamInfo& info) {
             // The row for this field writes 12.9 and expects 12 in the setting: the fraction is
             // dropped on the way to the channel, not rounded up to 13.
             return CreateMIDICCSettingWrapper(&s, info, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel,
                                               nullptr, nullptr, &s.GetChangedEvent());
         },
         [](CMIDICCSetting& s) { s.SetChannel(7); }, 7.0f, 12.9f, 12.0f,
         [](const CMIDICCSetting& s) { return static_cast<float>(s.GetChannel()); }},
        {"controller",
         [](CMIDICCSetting& s, const IConstParamInfo& info) {
             return CreateMIDICCSettingWrapper(&s, info, &IMIDICCSetting::GetController, &IMIDICCSetting::SetController,
                                               nullptr, nullptr, &s.GetChangedEvent());
         },
         [](CMIDICCSetting& s) { s.SetController(74); }, 74.0f, 100.0f, 100.0f,
         [](const CMIDICCSetting& s) { return static_cast<float>(s.GetController()); }},
        {"min",
         [](CMIDICCSetting& s, const IConstParamInfo& info) {
             // The min and max are fractional fields, so here the edited value must come back
             // exactly. Writing -3.5 also shows that a negative min is kept and not raised to 0.
             return CreateMIDICCSettingWrapper(&s, info, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, nullptr,
                                               nullptr, &s.GetChangedEvent());
         },
         [](CMIDICCSetting& s) { s.SetMin(0.25f); }, 0.25f, -3.5f, -3.5f,
         [](const CMIDICCSetting& s) { return s.GetMin(); }},
        {"max",
         [](CMIDICCSetting& s, const IConstParamInfo& info) {
             return CreateMIDICCSettingWrapper(&s, info, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, nullptr,
                                               nullptr, &s.GetChangedEvent());
         },
         [](CMIDICCSetting& s) { s.SetMax(0.75f); }, 0.75f, 2.5f, 2.5f,
         [](const CMIDICCSetting& s) { return s.GetMax(); }},
        {"enabled",
         [](CMIDICCSetting& s, const IConstParamInfo& info) {
             // The on/off state is announced by its own event, not by the general changed event
             // the other rows use. The flag travels as 1 or 0: the change from the other thread
             // turns it on, and the edit turns it off again.
             return CreateEnableWrapper(&s, info, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                        nullptr, &s.GetEnabledChangedEvent());
         },
         [](CMIDICCSetting& s) { s.SetEnabled(true); }, 1.0f, 0.0f, 0.0f,
         [](const CMIDICCSetting& s) { return s.IsEnabled() ? 1.0f : 0.0f; }},
    };
    return cases;
}

// ---- Adoption

// Counts its deletions, to show that the model deletes each adopted object exactly once.
class CCountedCallbackHelper final : public CCallbackHelper {
public:
    // The count is held by reference and raised in the destructor, so the variable behind it must
    // outlive the helper. The tests declare it before the model that owns the helper.
    CCountedCallbackHelper(Core::IEventProvider* event, Core::ICommand* listener, int& deletions)
        : CCallbackHelper(event, listener), m_deletions(deletions) {}
    ~CCountedCallbackHelper() override { ++m_deletions; }

private:
    int& m_deletions;
};

class CCountedSettingWrapper final : public Audio::Plugin::CMIDICCSettingWrapper {
public:
    // A real channel wrapper subscribed to the setting's changed event, so deleting it also
    // exercises its unsubscribing.
    CCountedSettingWrapper(IMIDICCSetting& setting, int& deletions)
        : Audio::Plugin::CMIDICCSettingWrapper(&setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel,
                                               nullptr, nullptr, &setting.GetChangedEvent()),
          m_deletions(deletions) {}
    ~CCountedSettingWrapper() override { ++m_deletions; }

private:
    int& m_deletions;
};

class CCountedMessageProxy final : public CConstMIDICCMessageTimerProxy {
public:
    CCountedMessageProxy(CMIDICCMessage& message, System::ITimerProvider* timers, int& deletions)
        : CConstMIDICCMessageTimerProxy(message, timers), m_deletions(deletions) {}
    ~CCountedMessageProxy() override { ++m_deletions; }

private:
    int& m_deletions;
};

} // namespace

TEST(ExposureWrappers, PauseSwitchReadsAndSetsThePausedStateOfItsProxy) {
    for (const SPauseCase& c : PauseCases()) {
        SCOPED_TRACE(c.kind);
        // Declared before the switch and the counters, so it is destroyed after them; they refer
        // to its proxy.
        const std::unique_ptr<IPauseRig> rig = c.make();
        const std::unique_ptr<IParamWrapper> pause(rig->CreateSwitch(ExposedInfo("output.paused", 1.0f)));
        EXPECT_STREQ(pause->GetInfo().GetName(), "output.paused");
        EXPECT_EQ(pause->GetInfo().GetMax(), 1.0f);
        CEventCounter proxyChanged(rig->Proxy().GetValueChangedEvent());
        CEventCounter pauseChanged(pause->GetValueChangedEvent());
        EXPECT_EQ(pause->GetValue(), 0.0f) << "a running proxy";

        pause->SetValue(1.0f);
        EXPECT_TRUE(rig->Proxy().IsPaused());
        EXPECT_EQ(pause->GetValue(), 1.0f);
        // Two different changes fall into the pause. Later only one notification is expected for
        // both, since the proxy announces that its source changed, not how often.
        rig->ChangeSource(1);
        rig->ChangeSource(2);
        rig->timers.TickAll();
        EXPECT_EQ(proxyChanged.count, 0) << "a paused proxy announces nothing";

        pause->SetValue(0.0f);
        EXPECT_FALSE(rig->Proxy().IsPaused());
        EXPECT_EQ(pause->GetValue(), 0.0f);
        rig->timers.TickAll();
        EXPECT_EQ(proxyChanged.count, 1) << "what changed meanwhile, at the first tick after";
        // A tick with no new change must stay silent, so the count remains 1.
        rig->timers.TickAll();
        EXPECT_EQ(proxyChanged.count, 1);

        EXPECT_EQ(pauseChanged.count, 2) << "one notification per write through the switch";
        // The writes of 1 and 0 above made two notifications. Writing 0 again leaves the proxy
        // running but still counts as a write, hence three.
        pause->SetValue(0.0f);
        EXPECT_EQ(pauseChanged.count, 3) << "an unchanged write too";
        rig->Proxy().SetPaused(true);
        EXPECT_EQ(pause->GetValue(), 1.0f);
        EXPECT_EQ(pauseChanged.count, 3) << "a pause made elsewhere is not relayed";
    }
}

// Each param over a MIDI CC setting, carried by a writable param timer proxy as the exposure does.
TEST(ExposureWrappers, SettingChangedOnAnotherThreadReachesTheProxyAtTheNextTick) {
    for (const SSettingCase& c : SettingCases()) {
        SCOPED_TRACE(c.field);
        CMIDICCSetting setting;
        CManualTimerProvider timers;
        // The declaration order setting, timers, wrapper, proxy follows the dependence between
        // them; destruction runs the other way, so the proxy is gone before the wrapper it reads.
        const std::unique_ptr<IParamWrapper> wrapper(c.create(setting, ExposedInfo(c.field, 127.0f)));
        EXPECT_STREQ(wrapper->GetInfo().GetName(), c.field);
        EXPECT_EQ(wrapper->GetInfo().GetMax(), 127.0f);
        CCaptureParamTimerProxy proxy(wrapper.get(), &timers);
        const std::thread::id editorThread = std::this_thread::get_id();
        std::vector<std::thread::id> notifiedOn;
        // Besides counting, records the thread each notification arrives on, which is compared
        // with the editor's thread below.
        CEventCounter changed(proxy.GetValueChangedEvent(), [&] { notifiedOn.push_back(std::this_thread::get_id()); });

        std::thread other([&] { c.change(setting); });
        // Joining before the checks makes the change complete and visible here, so the zero count
        // cannot be a matter of timing.
        other.join();
        EXPECT_EQ(changed.count, 0) << "never synchronously on the changing thread";
        // Only the notification waits for the tick. The value passes straight through the wrapper,
        // so for the channel row it is already 7 here.
        EXPECT_EQ(proxy.GetValue(), c.changed) << "the value is read from the setting";
        timers.TickAll();
        EXPECT_EQ(changed.count, 1);
        EXPECT_EQ(notifiedOn, std::vector<std::thread::id>{editorThread});
        timers.TickAll();
        EXPECT_EQ(changed.count, 1);

        proxy.SetValue(c.edited);
        EXPECT_EQ(c.read(setting), c.stored) << "an edit reaches the setter at once";
        // No tick lies between the write and this check: an edit made through the proxy is
        // announced at once, taking the count from 1 to 2.
        EXPECT_EQ(changed.count, 2);
    }
}

TEST(ExposureWrappers, ModelDeletesEveryAdoptedObjectOnce) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cleared");
        // The timers, setting, message, event, listener and counts are declared before the model,
        // so they outlive it and the objects it deletes.
        CManualTimerProvider timers;
        CMIDICCSetting setting;
        CMIDICCMessage message;
        Core::CEventProvider event;
        OrvikTest::SCallCounter listener; // outlives the helper
        int helperDeletions = 0;
        int wrapperDeletions = 0;
        int proxyDeletions = 0;
        auto model = std::make_unique<CSkinModel>(&timers, nullptr, nullptr);

        AdoptCaptureObjectWrapper(*model, new CCountedSettingWrapper(setting, wrapperDeletions));
        AdoptMIDICCMessageTimerProxy(*model,
                                     new CCountedMessageProxy(message, model->GetTimerProvider(), proxyDeletions));
        AdoptCallbackHelper(*model, new CCountedCallbackHelper(&event, &listener, helperDeletions));
        // Null is accepted and adopts nothing; the totals below still come to three deletions.
        AdoptCallbackHelper(*model, nullptr);
        AdoptCaptureObjectWrapper(*model, nullptr);
        AdoptMIDICCMessageTimerProxy(*model, nullptr);
        event.Notify();
        EXPECT_EQ(listener.count, 1) << "subscribed while the model lives";
        // The one running timer belongs to the message proxy. The wrapper and the helper work by
        // events alone.
        EXPECT_EQ(timers.periods.size(), 1u);

        if (destroy)
            model.reset();
        else
            model->Clear();
        EXPECT_EQ(helperDeletions, 1);
        EXPECT_EQ(wrapperDeletions, 1);
        EXPECT_EQ(proxyDeletions, 1);
        EXPECT_TRUE(timers.periods.empty());
        event.Notify();
        EXPECT_EQ(listener.count, 1) << "the helper removed its listener";
        setting.SetChannel(9); // the wrapper left the setting's event (ASan would see a relay into it)
        message.SetValue(9);   // and the proxy the message's
        // On the destroyed path the pointer is already empty and this does nothing.
        model.reset();         // a cleared model deletes nothing twice
        EXPECT_EQ(helperDeletions + wrapperDeletions + proxyDeletions, 3);
    }
}

// The exposure of a MIDI CC setting as the plug-in builds it, under the order rule: the wrapper
// adopted before the proxy over it is registered, the listeners' helpers after it, and a pause
// switch over the proxy. The model is cleared and destroyed while another thread keeps changing
// the setting. Clean under the sanitizers; run it under the tsan preset by hand.
TEST(ExposureWrappers, OrderRuleHoldsWhileAnotherThreadChangesTheSetting) {
    constexpr const char* kId = "midi.input1.cc.channel";
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cleared, then destroyed");
        CManualTimerProvider timers;
        CMIDICCSetting setting;
        OrvikTest::SCallCounter first;
        OrvikTest::SCallCounter second;
        auto model = std::make_unique<CSkinModel>(&timers, nullptr, nullptr);

        IParamWrapper* wrapper =
            CreateMIDICCSettingWrapper(&setting, ExposedInfo("Channel", 16.0f), &IMIDICCSetting::GetChannel,
                                       &IMIDICCSetting::SetChannel, nullptr, nullptr, &setting.GetChangedEvent());
        // The proxy reads through the wrapper, and the helpers listen to the proxy's event. The
        // wrapper is therefore handed over first, then the proxy, then the helpers.
        AdoptCaptureObjectWrapper(*model, wrapper);
        auto* proxy = new CCaptureParamTimerProxy(wrapper, model->GetTimerProvider());
        ASSERT_TRUE(model->AddParamTimerProxy(kId, proxy, SkinEngine::kExposeObject, ISkinModel::kOwned));
        AdoptCallbackHelper(*model, new CCallbackHelper(&proxy->GetValueChangedEvent(), &first));
        AdoptCallbackHelper(*model, new CCallbackHelper(&proxy->GetValueChangedEvent(), &second));
        IParamWrapper* pause = CreatePauseWrapper(proxy, ExposedInfo("Paused", 1.0f), &CCaptureTimerProxyBase::IsPaused,
                                                  &CCaptureTimerProxyBase::SetPaused, nullptr, nullptr);
        // Registered under the id midi.input1.cc.channel.paused. The joined string is a temporary
        // that lasts until the call returns.
        ASSERT_TRUE(model->AddParamWrapper((std::string(kId) + ".paused").c_str(), pause, SkinEngine::kExposeObject,
                                           ISkinModel::kOwned));

        std::atomic<bool> stop{false};
        std::atomic<int> changes{0};
        // The ASSERT checks all come before this line, since they return from the test when they
        // fail, and destroying a thread that is still joinable ends the program. From here on only
        // EXPECT is used.
        std::thread changer([&] {
            for (int i = 0; !stop.load(); ++i) {
                // Runs through channels 1 to 16: i = 15 gives 16 and i = 16 gives 1 again, so
                // successive calls never repeat a value.
                setting.SetChannel(i % 16 + 1);
                changes.fetch_add(1);
            }
        });
        // Once the changer went on after the listeners were in place, a tick announces it to both.
        const int before = changes.load();
        // Waiting for two more changes is needed because the count rises after SetChannel. With
        // before = 5, the sixth change may already have been made when 5 was read, but the seventh
        // surely begins afterwards.
        while (changes.load() < before + 2)
            std::this_thread::yield();
        timers.TickAll();
        // However many changes the other thread has made by now, one tick gives each listener one
        // notification.
        EXPECT_EQ(first.count, 1);
        EXPECT_EQ(second.count, 1);
        pause->SetValue(1.0f);
        timers.TickAll();
        EXPECT_EQ(first.count, 1) << "paused";

        if (!destroy) {
            model->Clear();
            EXPECT_TRUE(timers.periods.empty());
        }
        // Deletes the model with the changer still running. The raw wrapper, proxy and pause
        // pointers must not be used after the model has let go of its objects.
        model.reset();
        // The changer runs on past the model's end: nothing of it is reached any more.
        const int after = changes.load();
        // Again two changes, so that at least one whole SetChannel call starts after the model has
        // gone.
        while (changes.load() < after + 2)
            std::this_thread::yield();
        stop.store(true);
        // The thread uses setting, stop and changes by reference, so it must end before they leave
        // scope.
        changer.join();
        EXPECT_TRUE(timers.periods.empty());
        EXPECT_EQ(first.count, 1);
        EXPECT_EQ(second.count, 1);
    }
}
