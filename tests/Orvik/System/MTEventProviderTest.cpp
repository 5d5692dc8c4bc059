// Tests of the thread-safe event provider: same-thread re-entry goes through, other threads wait
// for a whole notification. Run these under ThreadSanitizer (the tsan preset) after changes.
#include "Orvik/System/MTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Orvik::Core::ICommand;
using Orvik::Core::IEventProvider;
using Orvik::System::CMTEventProvider;

namespace {

class CFunctionListener : public ICommand {
public:
    explicit CFunctionListener(std::function<void()> body) : m_body(std::move(body)) {}
    void Execute() override { m_body(); }

private:
    std::function<void()> m_body;
};

} // namespace

TEST(MTEventProvider, LetsAListenerChangeTheListAndFireAgainOnItsOwnThread) {
    CMTEventProvider event;
    std::string log;
    ICommand* added = new CFunctionListener([&log] { log += "D"; });
    ICommand* self = nullptr;
    bool firstRun = true;
    CFunctionListener a([&log] { log += "A"; });
    self = new CFunctionListener([&] {
        log += "B";
        if (!std::exchange(firstRun, false)) {
            return;
        }
        event.Notify();                    // nested: B is skipped
        event.AddListener(added);          // runs in this notification
        event.ReleaseListener(self, true); // deletes this listener; nothing of it is used afterwards
    });
    event.AddListener(&a);
    event.AddListener(self);
    event.Notify();
    EXPECT_EQ(self, nullptr);
    event.Notify();
    EXPECT_EQ(log, "ABAD"
                   "AD");
    event.ReleaseListener(added, true);
}

TEST(MTEventProvider, MakesAnotherThreadWaitForTheWholeNotification) {
    CMTEventProvider event;
    int lateRuns = 0;
    CFunctionListener late([&lateRuns] { ++lateRuns; });

    std::promise<void> go, aboutToSubscribe;
    std::atomic<bool> subscribed{false};
    std::thread subscriber([&] {
        go.get_future().wait();
        aboutToSubscribe.set_value();
        event.AddListener(&late);
        subscribed = true;
    });

    bool subscribedDuringNotification = false;
    CFunctionListener first([&] {
        go.set_value();
        aboutToSubscribe.get_future().wait();
        // Give the subscriber every chance to get in; with the lock held for the whole walk it cannot.
        for (int i = 0; i < 10000 && !subscribed; ++i)
            std::this_thread::yield();
        subscribedDuringNotification = subscribed;
    });
    event.AddListener(&first);
    event.Notify();
    subscriber.join();

    EXPECT_FALSE(subscribedDuringNotification);
    EXPECT_EQ(lateRuns, 0); // it would have been reached by the walk had it got in
    event.RemoveListener(&first);
    event.Notify();
    EXPECT_EQ(lateRuns, 1);
}

TEST(MTEventProvider, KeepsNotificationsFromSeveralThreadsWhole) {
    CMTEventProvider event;
    std::string log; // written by listeners only, so guarded by the provider's lock
    CFunctionListener bracket([&log] {
        log += '(';
        std::this_thread::yield();
        log += ')';
    });
    event.AddListener(&bracket);

    constexpr int kThreads = 4, kRounds = 200;
    std::vector<int> ownRuns(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            int& runs = ownRuns[static_cast<std::size_t>(t)];
            for (int i = 0; i < kRounds; ++i) {
                // Each thread also subscribes and releases a listener of its own around its firing.
                ICommand* own = new CFunctionListener([&runs] { ++runs; });
                event.AddListener(*own);
                event.Notify();
                event.ReleaseListener(own, true);
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    std::string expected;
    for (int i = 0; i < kThreads * kRounds; ++i)
        expected += "()";
    EXPECT_EQ(log, expected);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_GE(ownRuns[static_cast<std::size_t>(t)], kRounds) << "thread " << t;
}

TEST(MTEventProvider, FirstAddFormGoesThroughTheSecond) {
    struct CCounting : CMTEventProvider {
        using CMTEventProvider::AddListener;
        ICommand* AddListener(ICommand* command) override {
            ++pointerFormCalls;
            return CMTEventProvider::AddListener(command);
        }
        int pointerFormCalls = 0;
    } event;
    CFunctionListener listener([] {});
    IEventProvider& subscription = event;
    subscription.AddListener(listener);
    EXPECT_EQ(event.pointerFormCalls, 1);
}

TEST(MTEventProvider, ReachesEveryListenerAfterTheListWasEmpty) {
    // Without listeners a notification skips the lock; each way of adding and removing one must
    // keep the next notification exact.
    CMTEventProvider event;
    int runs = 0;
    CFunctionListener counting([&runs] { ++runs; });
    event.Notify();
    event.AddListener(counting); // the reference form
    event.Notify();
    event.RemoveListener(&counting);
    event.Notify();
    event.AddListener(&counting);
    event.Notify();
    ICommand* handle = &counting;
    event.ReleaseListener(handle, false);
    event.Notify();
    ICommand* removesItself = nullptr;
    removesItself = new CFunctionListener([&] {
        ++runs;
        event.ReleaseListener(removesItself, true);
    });
    event.AddListener(removesItself);
    event.Notify();
    event.Notify();
    EXPECT_EQ(runs, 3);
}

TEST(MTEventProvider, ASharedTallyCountsTheEventsWhileTheyHaveListeners) {
    std::atomic<int> tally{0};
    std::atomic<int> other{0};
    CMTEventProvider first;
    CMTEventProvider second;
    CFunctionListener listener([] {});
    CFunctionListener another([] {});
    first.AddListener(listener); // listened before it joins the tally
    first.SetListenedTally(&tally);
    second.SetListenedTally(&tally);
    EXPECT_EQ(tally.load(), 1);
    second.AddListener(listener);
    second.AddListener(another); // a second listener on a listened event counts nothing more
    EXPECT_EQ(tally.load(), 2);
    second.RemoveListener(&listener);
    EXPECT_EQ(tally.load(), 2);
    second.RemoveListener(&another);
    EXPECT_EQ(tally.load(), 1);
    first.SetListenedTally(&other); // moves its count along
    EXPECT_EQ(tally.load(), 0);
    EXPECT_EQ(other.load(), 1);
    first.RemoveListener(&listener);
    EXPECT_EQ(other.load(), 0);
}
