// Tests of the undo history: its states and their events, dropped no-op steps, the redo branch,
// the limit on kept states, rewriting a state in place, sharing between consecutive states, and an
// operation under way on one thread while another calls.
#include "Orvik/Serialization/HistoryManager.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace Orvik::Serialization;

namespace {

// A target with one changing value and a nested object that never changes.
class CTarget : public ISerializable {
public:
    bool Serialize(IWriteDataStream& stream) const override {
        const bool ok = stream.WriteInt("value", value);
        return stream.WriteObject("settings", m_settings) && ok;
    }
    bool DeSerialize(const IReadDataStream& stream) override {
        ++loads;
        return stream.ReadInt("value", value);
    }

    int value = 0;
    int loads = 0;

private:
    class CSettings : public ISerialize {
    public:
        bool Serialize(IWriteDataStream& stream) const override {
            return stream.WriteString("skin", "default.xml") && stream.WriteFloat("rate", 50.0f);
        }
    };
    CSettings m_settings;
};

// Counts the notifications of one event.
class CCounter : public Orvik::Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

class HistoryManager : public testing::Test {
protected:
    HistoryManager() {
        history->GetCanUndoChangedEvent().AddListener(&undoEvents);
        history->GetCanRedoChangedEvent().AddListener(&redoEvents);
    }

    // Sets the target's value and stores it as a new state.
    void Store(int value) {
        target.value = value;
        history->StoreState();
    }

    // Stores the values 1 to `count` as states.
    void StoreOneTo(int count) {
        for (int value = 1; value <= count; ++value)
            Store(value);
    }

    void ExpectState(bool canUndo, bool canRedo, int count) {
        EXPECT_EQ(history->CanUndo(), canUndo);
        EXPECT_EQ(history->CanRedo(), canRedo);
        EXPECT_EQ(history->GetStatesCount(), count);
    }

    // The counters outlive the history, whose destructor notifies them.
    CCounter undoEvents;
    CCounter redoEvents;
    CTarget target;
    std::unique_ptr<CIncrementalHistoryManager> history = std::make_unique<CIncrementalHistoryManager>(&target);
};

} // namespace

TEST_F(HistoryManager, MovesThroughItsStatesAndNotifiesOnlyWhenAnAnswerChanges) {
    enum EAction { kStore, kUndo, kRedo };
    struct Step {
        const char* name;
        EAction action;
        int storedValue; // for kStore
        int value;       // the target's value afterwards
        bool canUndo;
        bool canRedo;
        int undoEvents; // totals so far
        int redoEvents;
    };
    const Step steps[] = {
        {"first state", kStore, 1, 1, false, false, 0, 0},
        {"undo at the oldest does nothing", kUndo, 0, 1, false, false, 0, 0},
        {"second state", kStore, 2, 2, true, false, 1, 0},
        {"third state", kStore, 3, 3, true, false, 1, 0},
        {"redo at the newest does nothing", kRedo, 0, 3, true, false, 1, 0},
        {"undo into the middle", kUndo, 0, 2, true, true, 1, 1},
        {"undo to the oldest", kUndo, 0, 1, false, true, 2, 1},
        {"redo into the middle", kRedo, 0, 2, true, true, 3, 1},
        {"redo to the newest", kRedo, 0, 3, true, false, 3, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        switch (step.action) {
        case kStore:
            Store(step.storedValue);
            break;
        case kUndo:
            history->Undo();
            break;
        case kRedo:
            history->Redo();
            break;
        }
        EXPECT_EQ(target.value, step.value);
        EXPECT_EQ(history->CanUndo(), step.canUndo);
        EXPECT_EQ(history->CanRedo(), step.canRedo);
        EXPECT_EQ(undoEvents.count, step.undoEvents);
        EXPECT_EQ(redoEvents.count, step.redoEvents);
    }
    EXPECT_EQ(history->GetStatesCount(), 3);
}

TEST_F(HistoryManager, AStoreThatChangesNothingAddsNoState) {
    Store(1);
    Store(1);
    ExpectState(false, false, 1);
    Store(2);
    history->StoreState();
    ExpectState(true, false, 2);
    EXPECT_EQ(undoEvents.count, 1);
    EXPECT_EQ(redoEvents.count, 0);
}

TEST_F(HistoryManager, ANewStateCutsTheRedoBranch) {
    Store(1);
    Store(2);
    history->Undo();
    ASSERT_EQ(target.value, 1);
    ASSERT_TRUE(history->CanRedo());
    const int redoEventsBefore = redoEvents.count;
    Store(3);
    ExpectState(true, false, 2);
    EXPECT_EQ(redoEvents.count, redoEventsBefore + 1);
    history->Undo();
    EXPECT_EQ(target.value, 1);
    history->Redo();
    EXPECT_EQ(target.value, 3);
}

TEST_F(HistoryManager, StoringAtTheOldestOfSeveralDropsTheNewerStates) {
    StoreOneTo(3);
    history->Undo();
    history->Undo();
    Store(4);
    ExpectState(true, false, 2);
    history->Undo();
    EXPECT_EQ(target.value, 1);
}

TEST_F(HistoryManager, KeepsTheNewestStatesWithinItsLimit) {
    history->SetMaxStates(3);
    StoreOneTo(5);
    ExpectState(true, false, 3);
    history->Undo();
    history->Undo();
    EXPECT_EQ(target.value, 3);
    EXPECT_FALSE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(target.value, 3);

    // The oldest kept state no longer compares with the dropped one: rewriting it in place reads
    // only live snapshots, and its values stay readable.
    EXPECT_EQ(history->GetCurrentState()->GetBase(), nullptr);
    target.value = 30;
    history->UpdateState();
    history->Redo();
    EXPECT_EQ(target.value, 4);
    history->Undo();
    EXPECT_EQ(target.value, 30);
}

TEST_F(HistoryManager, ALimitLoweredBelowTheCountDropsOneOldestStatePerStore) {
    StoreOneTo(5);
    history->SetMaxStates(3);
    Store(6);
    ExpectState(true, false, 5);
    Store(7);
    ExpectState(true, false, 5);
    for (int undo = 0; undo < 4; ++undo)
        history->Undo();
    EXPECT_EQ(target.value, 3);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(HistoryManager, ALimitOfOneKeepsTheNewestStateAndALimitOfZeroKeepsNone) {
    history->SetMaxStates(1);
    Store(1);
    Store(2);
    ExpectState(false, false, 1);
    const CIncrementalMemDataObject* kept = history->GetCurrentState();
    EXPECT_EQ(kept->GetBase(), nullptr);
    int value = 0;
    EXPECT_TRUE(kept->ReadInt("value", value));
    EXPECT_EQ(value, 2);

    history->ClearHistory();
    history->SetMaxStates(0);
    Store(1);
    ExpectState(false, false, 0);
    EXPECT_EQ(history->GetCurrentState(), nullptr);
    EXPECT_EQ(undoEvents.count, 0);
    EXPECT_EQ(redoEvents.count, 0);
}

TEST_F(HistoryManager, UpdateStateRewritesTheMiddleStateInPlace) {
    StoreOneTo(3);
    history->Undo();
    const int undoEventsBefore = undoEvents.count;
    const int redoEventsBefore = redoEvents.count;
    target.value = 20;
    history->UpdateState();
    ExpectState(true, true, 3);
    EXPECT_EQ(undoEvents.count, undoEventsBefore);
    EXPECT_EQ(redoEvents.count, redoEventsBefore);

    // Rewritten against its base, the state shares the values that did not change.
    const CIncrementalMemDataObject* state = history->GetCurrentState();
    EXPECT_EQ(state->FindRecord("settings")->GetReferenceCount(), 3);

    history->Redo();
    EXPECT_EQ(target.value, 3);
    history->Undo();
    EXPECT_EQ(target.value, 20);
    history->Undo();
    EXPECT_EQ(target.value, 1);
}

TEST_F(HistoryManager, UpdateStateOnAnEmptyHistoryStoresTheFirstState) {
    target.value = 5;
    history->UpdateState();
    ExpectState(false, false, 1);
    target.value = 6;
    history->Undo();
    EXPECT_EQ(target.value, 6);
}

TEST_F(HistoryManager, ConsecutiveStatesShareTheUnchangedValues) {
    StoreOneTo(3);
    const CIncrementalMemDataObject* newest = history->GetCurrentState();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->FindRecord("settings")->GetReferenceCount(), 3);
    EXPECT_EQ(newest->FindRecord("value")->GetReferenceCount(), 1);
    history->Undo();
    EXPECT_EQ(history->GetCurrentState()->FindRecord("settings"), newest->FindRecord("settings"));
}

TEST_F(HistoryManager, ClearHistoryNotifiesOnlyTheAnswersThatChange) {
    history->ClearHistory();
    EXPECT_EQ(undoEvents.count, 0);
    EXPECT_EQ(redoEvents.count, 0);

    StoreOneTo(3);
    history->Undo();
    const int undoEventsBefore = undoEvents.count;
    const int redoEventsBefore = redoEvents.count;
    history->ClearHistory();
    ExpectState(false, false, 0);
    EXPECT_EQ(undoEvents.count, undoEventsBefore + 1);
    EXPECT_EQ(redoEvents.count, redoEventsBefore + 1);

    // The destructor clears with the same notifications.
    Store(1);
    Store(2);
    const int undoEventsAtEnd = undoEvents.count;
    history.reset();
    EXPECT_EQ(undoEvents.count, undoEventsAtEnd + 1);
    EXPECT_EQ(redoEvents.count, redoEventsBefore + 1);
}

TEST(HistoryManagerWithoutTarget, IgnoresEveryCall) {
    CIncrementalHistoryManager history(nullptr);
    history.StoreState();
    history.UpdateState();
    history.Undo();
    history.Redo();
    EXPECT_EQ(history.GetStatesCount(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.GetCurrentState(), nullptr);
}

namespace {

// A target whose Serialize, on the gated thread, stops after the first value until it is let go:
// as the filter's store of a host state waits there for the editor's window thread.
class CGatedTarget : public ISerializable {
public:
    bool Serialize(IWriteDataStream& stream) const override {
        bool ok = stream.WriteInt("value", value);
        // Only the gated thread's first read waits: a step it makes afterwards reads straight on.
        if (std::this_thread::get_id() == gatedThread && !gated) {
            gated = true;
            entered.set_value();
            go.get_future().wait();
        }
        CNested nested;
        return stream.WriteObject("nested", nested) && ok;
    }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("value", value); }

    int value = 0;
    std::thread::id gatedThread;
    mutable bool gated = false;
    mutable std::promise<void> entered;
    mutable std::promise<void> go;

private:
    class CNested : public ISerialize {
    public:
        bool Serialize(IWriteDataStream& stream) const override { return stream.WriteString("skin", "default.xml"); }
    };
};

} // namespace

TEST(HistoryManagerThreads, AnOperationWhileAnotherThreadStoresDoesNothingAndWaitsForNothing) {
    CGatedTarget target;
    CIncrementalHistoryManager history(&target);
    target.value = 1;
    history.StoreState();
    target.value = 2;
    std::thread host([&] {
        target.gatedThread = std::this_thread::get_id();
        history.WaitAndStoreState();
    });
    target.entered.get_future().wait();
    // The window's thread, which the store under way waits for: nothing of the history changes
    // under the store (the state it builds on stays whole), and nothing waits for it.
    target.value = 3;
    history.UpdateState();
    history.StoreState();
    history.Undo();
    history.ClearHistory();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    target.go.set_value();
    host.join();

    // The store under way read the target before the other thread's change, which it then stored
    // as a step of its own rather than lose it.
    EXPECT_EQ(history.GetStatesCount(), 3);
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(target.value, 2);
    history.Undo();
    EXPECT_EQ(target.value, 1);
    history.Redo();
    EXPECT_EQ(target.value, 2);
    // With nothing under way, WaitAndStoreState stores at once (dropping the redo branch).
    target.value = 4;
    history.WaitAndStoreState();
    EXPECT_EQ(history.GetStatesCount(), 3);
    EXPECT_FALSE(history.CanRedo());
}

// The editor asks whether it can undo while the host stores a step: it hears what the history
// held, not "no", which would grey its Undo out with no change event to bring it back.
TEST(HistoryManagerThreads, CanUndoAnswersWhatTheHistoryHeldWhileAnotherThreadStores) {
    CGatedTarget target;
    CIncrementalHistoryManager history(&target);
    target.value = 1;
    history.StoreState();
    target.value = 2;
    history.StoreState();
    target.value = 3;
    std::thread host([&] {
        target.gatedThread = std::this_thread::get_id();
        history.WaitAndStoreState();
    });
    target.entered.get_future().wait();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    target.go.set_value();
    host.join();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_EQ(history.GetStatesCount(), 3);
}
