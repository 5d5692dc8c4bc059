// Tests of the argument event provider: the argument reaches every listener, and the list rules of
// the plain event provider hold.
#include "Orvik/Core/ArgEventProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::Core;

namespace {

// Fires events at listeners that append a tag and the sum of the point's coordinates to a shared
// string, so the order of the calls and their arguments can be read back from one text. A listener
// can be armed to fire the event again or to release itself from inside its own call, which makes
// the provider handle its list while a notification is still running. The last two tests use small
// local types with plain integers instead, for the removal of a doubly added listener and for the
// routing between the two add forms.
struct SPoint {
    int x, y;
};

// Records what it receives; may fire the event again or release itself the first time.
class CPointListener : public TIArgCommand<const SPoint&> {
public:
    CPointListener(char name, TArgEventProvider<const SPoint&>& event, std::string& log)
        : m_name(name), m_event(event), m_log(log) {}

    void Execute(const SPoint& point) override {
        m_log += m_name;
        m_log += std::to_string(point.x + point.y);
        if (fireAgain) {
            // Cleared before the nested call, so that reaching this object again could not start
            // an endless recursion.
            fireAgain = false;
            m_event.Notify(SPoint{10, 10});
        }
        if (releaseSelf != nullptr) {
            // The reference names the caller's pointer variable, not a member, so it stays valid
            // while this object is being deleted.
            TIArgCommand<const SPoint&>*& self = *releaseSelf;
            releaseSelf = nullptr;
            m_event.ReleaseListener(self, true); // nothing of this object is touched afterwards
        }
    }

    bool fireAgain = false;
    TIArgCommand<const SPoint&>** releaseSelf = nullptr;

private:
    char m_name;
    TArgEventProvider<const SPoint&>& m_event;
    std::string& m_log;
};

} // namespace

TEST(ArgEventProvider, PassesTheArgumentToEveryListenerInOrder) {
    TArgEventProvider<const SPoint&> event;
    std::string log;
    CPointListener a('a', event, log), b('b', event, log);
    event.AddListener(&a);
    event.AddListener(b); // the reference form
    event.Notify(SPoint{1, 2});
    EXPECT_EQ(log, "a3b3");
}

TEST(ArgEventProvider, SkipsTheRunningListenerInANestedNotification) {
    TArgEventProvider<const SPoint&> event;
    std::string log;
    CPointListener a('a', event, log), b('b', event, log), c('c', event, log);
    event.AddListener(&a);
    event.AddListener(&b);
    event.AddListener(&c);
    b.fireAgain = true;
    event.Notify(SPoint{0, 1});
    // a and b log 1, then b fires the inner point, whose 10 + 10 = 20 reaches a and c but not the
    // running b; afterwards the outer round goes on to c with 1.
    EXPECT_EQ(log, "a1b1a20c20c1");
}

TEST(ArgEventProvider, SurvivesAListenerThatDeletesItself) {
    TArgEventProvider<const SPoint&> event;
    std::string log;
    CPointListener a('a', event, log), c('c', event, log);
    TIArgCommand<const SPoint&>* b = new CPointListener('b', event, log);
    static_cast<CPointListener*>(b)->releaseSelf = &b;
    event.AddListener(&a);
    event.AddListener(b);
    event.AddListener(&c);
    event.Notify(SPoint{1, 1});
    EXPECT_EQ(b, nullptr);
    event.Notify(SPoint{2, 2});
    // The first round still reaches c after b has gone; the second, with 2 + 2 = 4, finds only a
    // and c.
    EXPECT_EQ(log, "a2b2c2a4c4");
}

TEST(ArgEventProvider, RemovesEveryEntryOfAListener) {
    TArgEventProvider<int> event;
    std::vector<int> received;
    struct CCollector : TIArgCommand<int> {
        explicit CCollector(std::vector<int>& into) : m_into(into) {}
        void Execute(int value) override { m_into.push_back(value); }
        std::vector<int>& m_into;
    } collector(received);
    event.AddListener(&collector);
    event.AddListener(&collector);
    event.Notify(7);
    // Two additions delivered the 7 twice; one removal takes out both entries, so the 8 is not
    // received.
    event.RemoveListener(&collector);
    event.Notify(8);
    EXPECT_EQ(received, (std::vector<int>{7, 7}));
}

TEST(ArgEventProvider, FirstAddFormGoesThroughTheSecond) {
    struct CCounting : TArgEventProvider<int> {
        using TArgEventProvider<int>::AddListener;
        TIArgCommand<int>* AddListener(TIArgCommand<int>* command) override {
            ++pointerFormCalls;
            return TArgEventProvider<int>::AddListener(command);
        }
        int pointerFormCalls = 0;
    } event;
    struct CNothing : TIArgCommand<int> {
        void Execute(int) override {}
    } listener;
    TIArgEventProvider<int>& subscription = event;
    // Called on the interface with the reference form; the count of 1 shows that it forwards
    // virtually to the overridden pointer form.
    subscription.AddListener(listener);
    EXPECT_EQ(event.pointerFormCalls, 1);
}
