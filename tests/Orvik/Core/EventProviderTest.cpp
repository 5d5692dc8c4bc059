// Tests of the event provider: listener order, removal and release, and a notification that
// survives whatever its listeners do to the list while it runs (checked under AddressSanitizer).
#include "Orvik/Core/EventProvider.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Orvik::Core;

namespace {

// A listener that logs its name and, the first time it runs, does what the test tells it to.
// The scripted action runs last, so it may delete the listener itself.
class CScriptedListener : public ICommand {
public:
    CScriptedListener(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}

    // The name is logged before the action, so the entries of a nested notification appear after
    // the name of the listener that started it.
    void Execute() override {
        m_log += m_name;
        if (once) {
            // The action moves to a local variable because it may delete this listener, and with
            // it the member that holds the running function. Nothing after the call may touch a
            // member.
            std::function<void()> action = std::move(once);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            // Doing this before the call also keeps a nested Execute from running the action a
            // second time.
            once = nullptr;
            action();
        }
    }

    // Left empty, the listener only logs its name.
    std::function<void()> once;

private:
    std::string m_name;
    std::string& m_log;
};

// A listener that does nothing, to make a list long.
class CSilentListener : public ICommand {
public:
    void Execute() override {}
};

// Listeners A, B and C subscribed in that order, after `padding` silent ones (a long list keeps an
// index of its listeners, which must not change what a walk does); D and E made but not subscribed.
class CWalkBench {
public:
    static constexpr int kA = 0, kB = 1, kC = 2, kD = 3, kE = 4;

    // The vector of silent listeners gets its full size here and is never resized, so the
    // addresses handed to the event stay valid.
    explicit CWalkBench(int padding = 0) : silent(static_cast<std::size_t>(padding)) {
        for (CSilentListener& listener : silent)
            event.AddListener(&listener);
        const char* names[] = {"A", "B", "C", "D", "E"};
        // The scripted listeners live on the heap because some cases have the event, or another
        // listener, delete them in the middle of a walk.
        for (int i = 0; i < 5; ++i)
            listeners[i] = new CScriptedListener(names[i], log);
        for (int i = kA; i <= kC; ++i)
            event.AddListener(listeners[i]);
    }

    ~CWalkBench() {
        for (ICommand* listener : listeners)
            delete listener; // those deleted by the test are null already
    }

    // The slot must still hold its listener: a release with deletion sets it to null, and
    // dereferencing it then is undefined.
    CScriptedListener& Scripted(int index) { return *static_cast<CScriptedListener*>(listeners[index]); }

    std::string NotifyAndTakeLog() {
        // Clearing first drops whatever an earlier run or a direct Execute left, so the result is
        // the log of this one notification.
        log.clear();
        event.Notify();
        return std::exchange(log, std::string());
    }

    std::vector<CSilentListener> silent; // before the event, which must not outlive its listeners
    std::string log;
    CEventProvider event;
    // The slots have the interface type because ReleaseListener changes the pointer it is given,
    // setting it to null after a deletion. A pointer of the derived type could not be bound to
    // such a parameter.
    std::array<ICommand*, 5> listeners{};
};

// Inheriting the bench gives each TEST_F a fresh, unpadded list with A, B and C, whose members it
// can use by name.
class EventProviderWalk : public testing::Test, public CWalkBench {};

using F = CWalkBench;

// The first run is the log while the actions fire. By the second run those actions are spent, so
// its log shows what the list finally holds and in which order.
struct SWalkCase {
    const char* behaviour;
    std::function<void(F&)> arrange; // gives listeners their one-time actions
    const char* firstRun;
    const char* secondRun;
};

const SWalkCase kWalkCases[] = {
    {"nothing changes the list", [](F&) {}, "ABC", "ABC"},
    {"a listener removes itself",
     [](F& f) { f.Scripted(F::kA).once = [&f] { f.event.RemoveListener(f.listeners[F::kA]); }; }, "ABC", "BC"},
    {"a listener releases and deletes itself",
     [](F& f) { f.Scripted(F::kA).once = [&f] { f.event.ReleaseListener(f.listeners[F::kA], true); }; }, "ABC", "BC"},
    {"the last listener releases and deletes itself",
     [](F& f) { f.Scripted(F::kC).once = [&f] { f.event.ReleaseListener(f.listeners[F::kC], true); }; }, "ABC", "AB"},
    {"a listener removes the next one",
     [](F& f) { f.Scripted(F::kB).once = [&f] { f.event.RemoveListener(f.listeners[F::kC]); }; }, "AB", "AB"},
    {"a listener releases and deletes the next one",
     [](F& f) { f.Scripted(F::kA).once = [&f] { f.event.ReleaseListener(f.listeners[F::kB], true); }; }, "AC", "AC"},
    {"a listener deletes every listener after it",
     [](F& f) {
         // B and C are gone before their turn, so a walk that had already noted its next listener
         // would call a deleted object. It has to find the end right after A.
         f.Scripted(F::kA).once = [&f] {
             f.event.ReleaseListener(f.listeners[F::kB], true);
             f.event.ReleaseListener(f.listeners[F::kC], true);
         };
     },
     "A", "A"},
    {"a listener removes one that already ran",
     [](F& f) { f.Scripted(F::kB).once = [&f] { f.event.RemoveListener(f.listeners[F::kA]); }; }, "ABC", "BC"},
    {"a listener adds another one",
     [](F& f) { f.Scripted(F::kA).once = [&f] { f.event.AddListener(f.listeners[F::kD]); }; }, "ABCD", "ABCD"},
    {"the last listener adds another one",
     [](F& f) { f.Scripted(F::kC).once = [&f] { f.event.AddListener(f.listeners[F::kD]); }; }, "ABCD", "ABCD"},
    {"an added listener adds another one",
     [](F& f) {
         // D does not exist in the list when the walk starts, and E not even when C runs, so the
         // walk cannot fix its end in advance. Each appended listener still gets its turn in the
         // same run.
         f.Scripted(F::kC).once = [&f] { f.event.AddListener(f.listeners[F::kD]); };
         f.Scripted(F::kD).once = [&f] { f.event.AddListener(f.listeners[F::kE]); };
     },
     "ABCDE", "ABCDE"},
    {"the last listener deletes itself and adds another one",
     [](F& f) {
         // D is added while C is still listed, so C has a successor when it is released. The next
         // case swaps the two steps, so that C leaves as the last entry and D arrives only after
         // that.
         f.Scripted(F::kC).once = [&f] {
             f.event.AddListener(f.listeners[F::kD]);
             f.event.ReleaseListener(f.listeners[F::kC], true);
         };
     },
     "ABCD", "ABD"},
    {"the last listener deletes itself, then adds another one",
     [](F& f) {
         f.Scripted(F::kC).once = [&f] {
             // The slot is emptied by hand and the release works on a local copy. The lambda
             // itself runs from a local variable of Execute, so its captures remain usable after
             // the listener is deleted.
             ICommand* self = std::exchange(f.listeners[F::kC], nullptr);
             f.event.ReleaseListener(self, true);
             f.event.AddListener(f.listeners[F::kD]);
         };
     },
     "ABCD", "ABD"},
    {"a listener fires the event again: it is skipped, the others run",
     [](F& f) { f.Scripted(F::kB).once = [&f] { f.event.Notify(); }; }, "ABACC", "ABC"},
    {"a listener fires the event again and deletes itself afterwards",
     [](F& f) {
         // The outer walk logs A and B. The nested one skips B, which is still running, and logs A
         // and C; then the outer walk goes on with C, giving AB, AC, C. B is deleted only after
         // the nested walk has returned.
         f.Scripted(F::kB).once = [&f] {
             f.event.Notify();
             f.event.ReleaseListener(f.listeners[F::kB], true);
         };
     },
     "ABACC", "AC"},
    {"in a nested notification a listener removes one the outer walk goes to next",
     [](F& f) {
         // The nested walk logs A and C, and C deletes itself there. Back in the outer walk, B had
         // C as its next listener, so the walk must notice that nothing is left and stop at ABAC.
         f.Scripted(F::kB).once = [&f] { f.event.Notify(); };
         f.Scripted(F::kC).once = [&f] { f.event.ReleaseListener(f.listeners[F::kC], true); };
     },
     "ABAC", "AB"},
    {"in a nested notification a listener unlinks the one running in the outer walk",
     [](F& f) {
         // A starts a nested walk, which skips A; B appends D; C unlinks A and has D delete it.
         f.Scripted(F::kA).once = [&f] { f.event.Notify(); };
         // D is appended here, after C, so the nested walk reaches it once C has given it its
         // action.
         f.Scripted(F::kB).once = [&f] { f.event.AddListener(f.listeners[F::kD]); };
         f.Scripted(F::kC).once = [&f] {
             // Emptying the slot hands A over to D's action, so the bench does not delete it
             // again. The action captures the pointer by value because the slot can no longer
             // supply it.
             ICommand* a = std::exchange(f.listeners[F::kA], nullptr);
             f.event.RemoveListener(a);
             // A is deleted while its own Execute is still on the stack and the outer walk stands
             // at it. That walk has to continue with B without reading A, and logs B, C and D
             // after the nested BCD.
             f.Scripted(F::kD).once = [a] { delete a; };
         };
     },
     "ABCDBCD", "BCD"},
    {"in a nested notification a listener appends one: both walks run it",
     [](F& f) {
         // The nested walk logs A, C and the freshly appended D, then the outer one logs C and D.
         // C's action is spent by its first call, so D is added only once.
         f.Scripted(F::kB).once = [&f] { f.event.Notify(); };
         f.Scripted(F::kC).once = [&f] { f.event.AddListener(f.listeners[F::kD]); };
     },
     "ABACDCD", "ABCD"},
    {"a listener fires the event twice over: every level skips the running ones",
     [](F& f) {
         // A's walk skips A and reaches B, whose walk skips both and logs C. The middle walk then
         // logs C, and the outer one B and C: A, B, C, C, B, C.
         f.Scripted(F::kA).once = [&f] { f.event.Notify(); };
         f.Scripted(F::kB).once = [&f] { f.event.Notify(); };
     },
     "ABCCBC", "ABC"},
};

} // namespace

TEST(EventProviderWalkCases, SurviveEveryChangeListenersMakeDuringTheWalk) {
    // Every case runs on a short list and on one with 40 silent listeners in front. The silent
    // ones log nothing, so the expected strings are the same.
    for (const int padding : {0, 40})
        for (const SWalkCase& c : kWalkCases) {
            SCOPED_TRACE(std::string(c.behaviour) + ", padding " + std::to_string(padding));
            // A new bench for each case keeps deletions and unused actions from reaching the next
            // one.
            CWalkBench bench(padding);
            c.arrange(bench);
            EXPECT_EQ(bench.NotifyAndTakeLog(), c.firstRun);
            EXPECT_EQ(bench.NotifyAndTakeLog(), c.secondRun);
        }
}

TEST(EventProviderLongList, RunsAListenerAddedTwiceTwiceAndRemovesBothEntries) {
    for (const int padding : {0, 40}) {
        CWalkBench bench(padding);
        // A now stands both before B and after C. A single removal has to take out both entries,
        // or A would still be called afterwards.
        bench.event.AddListener(bench.listeners[CWalkBench::kA]);
        EXPECT_EQ(bench.NotifyAndTakeLog(), "ABCA") << padding;
        bench.event.RemoveListener(bench.listeners[CWalkBench::kA]);
        EXPECT_EQ(bench.NotifyAndTakeLog(), "BC") << padding;
        // Silent ones leave one by one; the list keeps working as it shrinks and grows again.
        for (CSilentListener& listener : bench.silent)
            bench.event.RemoveListener(&listener);
        // Only B and C are left, so A now goes behind them. With the silent ones added again and B
        // removed, C runs before A, which shows that order follows the latest subscription.
        bench.event.AddListener(bench.listeners[CWalkBench::kA]);
        for (CSilentListener& listener : bench.silent)
            bench.event.AddListener(&listener);
        bench.event.RemoveListener(bench.listeners[CWalkBench::kB]);
        EXPECT_EQ(bench.NotifyAndTakeLog(), "CA") << padding;
    }
}

TEST_F(EventProviderWalk, IgnoresRemovalOfACommandThatIsNotListed) {
    // D exists but was never added. Neither this call nor the one with null may disturb the
    // entries that are there.
    event.RemoveListener(listeners[kD]);
    event.RemoveListener(nullptr);
    EXPECT_EQ(NotifyAndTakeLog(), "ABC");
}

TEST_F(EventProviderWalk, ReleaseWithoutDeletionKeepsTheCommandAndTheCallersPointer) {
    ICommand* b = listeners[kB];
    // Without deletion the command leaves the list only. The slot stays filled, so the bench still
    // deletes it at the end.
    event.ReleaseListener(listeners[kB], false);
    EXPECT_EQ(listeners[kB], b);
    EXPECT_EQ(NotifyAndTakeLog(), "AC");
    b->Execute(); // still alive
    // The log was emptied when it was taken, so this B comes from the direct call alone.
    EXPECT_EQ(log, "B");
}

TEST_F(EventProviderWalk, ReleaseWithDeletionClearsTheCallersPointer) {
    event.ReleaseListener(listeners[kB], true);
    // The cleared slot also matters for cleanup: the bench deletes all five slots, and deleting
    // null does nothing, while a stale pointer would be deleted twice.
    EXPECT_EQ(listeners[kB], nullptr);
    EXPECT_EQ(NotifyAndTakeLog(), "AC");
}

TEST_F(EventProviderWalk, ReleaseOfANullCommandDoesNothing) {
    // The parameter refers to the caller's pointer, so a null has to be passed as a named
    // variable.
    ICommand* none = nullptr;
    event.ReleaseListener(none, true);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(NotifyAndTakeLog(), "ABC");
}

TEST_F(EventProviderWalk, BothAddFormsAppendAndReturnTheListener) {
    EXPECT_EQ(event.AddListener(*listeners[kD]), listeners[kD]);
    EXPECT_EQ(event.AddListener(listeners[kE]), listeners[kE]);
    EXPECT_EQ(NotifyAndTakeLog(), "ABCDE");
}

TEST_F(EventProviderWalk, DoesNotAddANullListener) {
    // The null comes back as the result, and nothing is appended that a later walk would call.
    EXPECT_EQ(event.AddListener(static_cast<ICommand*>(nullptr)), nullptr);
    EXPECT_EQ(NotifyAndTakeLog(), "ABC");
}

namespace {

// Counts the calls that reach the pointer form of AddListener.
class CCountingEventProvider : public CEventProvider {
public:
    using CEventProvider::AddListener;
    // Declaring this form hides the inherited overload that takes a reference, which the using
    // declaration makes visible again. The base is called by its qualified name, since an
    // unqualified call would come back here without end.
    ICommand* AddListener(ICommand* command) override {
        ++pointerFormCalls;
        return CEventProvider::AddListener(command);
    }
    int pointerFormCalls = 0;
};

// The flag is held by reference and has to outlive the object, because it is written during
// destruction.
struct CDestructionFlag : ICommand {
    explicit CDestructionFlag(bool& destroyed) : m_destroyed(destroyed) {}
    ~CDestructionFlag() override { m_destroyed = true; }
    void Execute() override {}
    bool& m_destroyed;
};

} // namespace

TEST(EventProvider, FirstAddFormGoesThroughTheSecond) {
    CCountingEventProvider event;
    std::string log;
    CScriptedListener listener("A", log);
    // Subscribing through the interface shows that the reference form reaches the overridden
    // pointer form by virtual dispatch, so a provider has to override only one of them.
    IEventProvider& subscription = event;
    subscription.AddListener(listener);
    EXPECT_EQ(event.pointerFormCalls, 1);
    event.Notify();
    EXPECT_EQ(log, "A");
}

TEST(EventProvider, DestructionLeavesTheListenersAlive) {
    bool destroyed = false;
    CDestructionFlag listener(destroyed);
    {
        CEventProvider event;
        event.AddListener(&listener);
        // The duplicate is deliberate: with two entries for one command, an event that deleted its
        // listeners would do so twice. The inner scope ends the event while the listener is still
        // there to be checked.
        event.AddListener(&listener);
    }
    EXPECT_FALSE(destroyed);
}

TEST(EventProvider, NotifyWithoutListenersDoesNothing) {
    CEventProvider event;
    event.Notify();
    // Returning from Notify on an empty list is the whole check.
    SUCCEED();
}
