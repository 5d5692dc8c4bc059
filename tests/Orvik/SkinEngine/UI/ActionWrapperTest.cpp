// Tests of the action wrappers: the enabled state of a synchronous wrapper with every mix of the
// target's functions, the asynchronous wrapper's executions queued on a window's invoker and run by
// pumping its thread, executions of a destroyed wrapper that must run nothing, and the undo history's
// operations offered as an action.
#include "Orvik/DataModel/Objects/ActionWrapper.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/WindowThreadInvoker.h"
#include "Orvik/Serialization/HistoryManager.h"

#include "Orvik/GUI/GUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Orvik;
using DataModel::Objects::TActionWrapper;
using DataModel::Objects::TConstAsyncActionWrapper;

// A target with the four kinds of function a wrapper binds: the operation, whether it is enabled,
// its setter (which announces the change on the target's event) and that event.
class CActionTarget {
public:
    void Run() {
        ++runs;
        if (onRun)
            onRun();
    }
    bool IsOn() const {
        ++asked;
        return on;
    }
    void SetOn(bool value) {
        ++sets;
        on = value;
        changed.Notify();
    }
    Core::IEventProvider& Changed() { return changed; }

    Core::CEventProvider changed;
    bool on = true;
    int runs = 0;
    int sets = 0;
    mutable int asked = 0;
    std::function<void()> onRun;
};

using CSyncWrapper = TActionWrapper<CActionTarget>;
using CAsyncWrapper = TConstAsyncActionWrapper<CActionTarget>;

TEST(ActionWrapperTest, TheEnabledStateFollowsWhichFunctionsTheTargetGives) {
    struct SCase {
        const char* name;
        bool isEnabled, event, setter;
        bool targetOn;
        bool enabledFirst;    // IsEnabled before any SetEnabled
        int setterCallsAtOff; // after SetEnabled (false)
        int eventsAtOff;      // notifications of the wrapper's event after SetEnabled (false)
        bool enabledAfterOff;
    };
    const SCase cases[] = {
        // Its own flag: the own event announces the change.
        {"nothing", false, false, false, true, true, 0, 1, false},
        {"setter only", false, false, true, true, true, 1, 1, false},
        // The target announces it; the wrapper relays that one notification and adds none.
        {"setter and event", false, true, true, true, true, 1, 1, false},
        // An event but no setter: nobody else would announce it.
        {"event only", false, true, false, true, true, 0, 1, false},
        // The target's answer is stored: disabling what already reads disabled does nothing.
        {"is-enabled, target off", true, false, false, false, false, 0, 0, false},
        {"all three", true, true, true, true, true, 1, 1, false},
        {"is-enabled and setter", true, false, true, true, true, 1, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CActionTarget target;
        target.on = c.targetOn;
        CSyncWrapper wrapper(&target, &CActionTarget::Run, c.isEnabled ? &CActionTarget::IsOn : nullptr,
                             c.event ? &CActionTarget::Changed : nullptr, c.setter ? &CActionTarget::SetOn : nullptr);
        OrvikTest::CEventCounter events(wrapper.GetEnabledChangedEvent());
        EXPECT_EQ(wrapper.IsEnabled(), c.enabledFirst);
        EXPECT_EQ(target.asked, c.isEnabled ? 1 : 0);

        wrapper.SetEnabled(c.enabledFirst); // the value it holds: nothing
        EXPECT_EQ(events.count, 0);
        wrapper.SetEnabled(false);
        EXPECT_EQ(target.sets, c.setterCallsAtOff);
        EXPECT_EQ(events.count, c.eventsAtOff);
        EXPECT_EQ(wrapper.IsEnabled(), c.enabledAfterOff);

        // Executing ignores the enabled state.
        wrapper.Execute();
        EXPECT_EQ(target.runs, 1);

        // Whatever else fires the target's event reaches the wrapper's listeners.
        const int before = events.count;
        target.changed.Notify();
        EXPECT_EQ(events.count, before + (c.event ? 1 : 0));
    }
}

TEST(ActionWrapperTest, TheActionInfoIsEmptyUntilTheOwnerNamesIt) {
    CActionTarget target;
    CSyncWrapper sync(&target, &CActionTarget::Run);
    CAsyncWrapper async(&target, nullptr, &CActionTarget::Run);
    EXPECT_STREQ(sync.GetInfo().GetName(), "");
    EXPECT_STREQ(async.GetInfo().GetComment(), "");
    sync.GetWritableInfo().SetName("Save Preset...");
    async.GetWritableInfo().SetName("Load Preset...");
    EXPECT_STREQ(sync.GetInfo().GetName(), "Save Preset...");
    EXPECT_STREQ(async.GetInfo().GetName(), "Load Preset...");
}

TEST(ActionWrapperTest, ADestroyedWrapperNoLongerListensToItsTarget) {
    CActionTarget target;
    {
        CSyncWrapper sync(&target, &CActionTarget::Run, nullptr, &CActionTarget::Changed);
        CAsyncWrapper async(&target, nullptr, &CActionTarget::Run, nullptr, &CActionTarget::Changed);
    }
    // The listeners are gone: firing touches no freed wrapper.
    target.changed.Notify();
    target.SetOn(false);
    EXPECT_EQ(target.sets, 1);
}

// The asynchronous wrappers on the invoker of a hidden window that stays alive, as a skin window's
// invoker outlives the wrappers it serves.
class AsyncActionWrapperTest : public GUITest::CGUIWindowTest {
protected:
    HWND owner = TopLevel();
    GUI::CWin32ThreadInvoker invoker{owner};
    CActionTarget target;
};

TEST_F(AsyncActionWrapperTest, ExecutionsQueueAndRunWhenTheWindowsThreadPumps) {
    CAsyncWrapper wrapper(&target, &invoker, &CActionTarget::Run, &CActionTarget::IsOn, &CActionTarget::Changed);
    OrvikTest::CEventCounter events(wrapper.GetEnabledChangedEvent());
    wrapper.Execute();
    wrapper.Execute();
    EXPECT_EQ(target.runs, 0); // nothing runs inside the handler that executed it
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(target.runs, 2);

    // The target decides, and its event is relayed.
    EXPECT_TRUE(wrapper.IsEnabled());
    target.SetOn(false);
    EXPECT_FALSE(wrapper.IsEnabled());
    EXPECT_EQ(events.count, 1);
    // Executing does not look at the enabled state either.
    wrapper.Execute();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(target.runs, 3);
}

TEST_F(AsyncActionWrapperTest, WithoutAnIsEnabledFunctionItIsAlwaysEnabled) {
    CAsyncWrapper wrapper(&target, &invoker, &CActionTarget::Run);
    target.on = false;
    EXPECT_TRUE(wrapper.IsEnabled());
    EXPECT_EQ(target.asked, 0);
}

TEST_F(AsyncActionWrapperTest, ExecutionsQueuedBeforeTheWrapperWentRunNothing) {
    auto wrapper = std::make_unique<CAsyncWrapper>(&target, &invoker, &CActionTarget::Run);
    wrapper->Execute();
    wrapper->Execute();
    wrapper.reset();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(target.runs, 0);
}

TEST_F(AsyncActionWrapperTest, AnExecutionThatDestroysItsOwnWrapperLeavesTheNextQueuedOneUnrun) {
    auto wrapper = std::make_unique<CAsyncWrapper>(&target, &invoker, &CActionTarget::Run);
    // As an undo that replaces the connections deletes the undo action that ran it.
    target.onRun = [&] { wrapper.reset(); };
    wrapper->Execute();
    wrapper->Execute();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(target.runs, 1);
    EXPECT_EQ(wrapper, nullptr);
}

// A serializable value for the undo history.
class CHistoryTarget : public Serialization::ISerializable {
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("value", value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadInt("value", value); }
    int value = 0;
};

TEST_F(AsyncActionWrapperTest, TheUndoActionIsEnabledExactlyWhenTheHistoryCanUndo) {
    using Serialization::IHistoryManager;
    CHistoryTarget state;
    Serialization::CIncrementalHistoryManager history(&state);
    TConstAsyncActionWrapper<IHistoryManager> undo(&history, &invoker, &IHistoryManager::Undo,
                                                   &IHistoryManager::CanUndo, &IHistoryManager::GetCanUndoChangedEvent);
    OrvikTest::CEventCounter events(undo.GetEnabledChangedEvent());
    history.StoreState();
    EXPECT_FALSE(undo.IsEnabled());
    state.value = 5;
    history.StoreState();
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_EQ(events.count, 1);

    undo.Execute();
    EXPECT_EQ(state.value, 5);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(state.value, 0);
    EXPECT_FALSE(undo.IsEnabled());
    EXPECT_EQ(events.count, 2);
}

} // namespace
