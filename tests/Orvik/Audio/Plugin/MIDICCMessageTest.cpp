// Tests of the MIDI CC message: a fresh message, notifications of its setters and of Set, and a
// reader on another thread that must see every message whole.
#include "Orvik/Audio/Plugin/MIDICCMessage.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Orvik::Audio::Plugin;
using OrvikTest::CEventCounter;

// Reads a const message, so the getters must work without write access. The last check ties the
// message's own defaults to those of SMIDICCMessageData, which have to stay equal.
TEST(MIDICCMessage, FreshMessageReadsZeros) {
    const CMIDICCMessage message;
    EXPECT_EQ(message.GetChannel(), 0);
    EXPECT_EQ(message.GetController(), 0);
    EXPECT_EQ(message.GetValue(), 0);
    EXPECT_EQ(message.GetData(), SMIDICCMessageData());
}

TEST(MIDICCMessage, SettersNotifyOnlyOnChange) {
    struct SCase {
        const char* label;
        void (*set)(CMIDICCMessage&, int);
        int (*get)(const CMIDICCMessage&);
    };
    const SCase cases[] = {
        {"channel", [](CMIDICCMessage& m, int v) { m.SetChannel(v); },
         [](const CMIDICCMessage& m) { return m.GetChannel(); }},
        {"controller", [](CMIDICCMessage& m, int v) { m.SetController(v); },
         [](const CMIDICCMessage& m) { return m.GetController(); }},
        {"value", [](CMIDICCMessage& m, int v) { m.SetValue(v); },
         [](const CMIDICCMessage& m) { return m.GetValue(); }},
    };
    // Each case builds its own message and counter, so the counts start from zero for every
    // setter.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CMIDICCMessage message;
        CEventCounter changed(message.GetChangedEvent());
        // Zero is what a fresh message already holds, so this write is no change. The 9 that
        // follows is one, and the second 9 is not.
        c.set(message, 0);
        EXPECT_EQ(changed.count, 0);
        c.set(message, 9);
        EXPECT_EQ(c.get(message), 9);
        EXPECT_EQ(changed.count, 1);
        c.set(message, 9);
        EXPECT_EQ(changed.count, 1);
    }
}

TEST(MIDICCMessage, SetCopiesAllFieldsAndNotifiesOnceOrWhenForced) {
    CMIDICCMessage source;
    source.SetChannel(3);
    source.SetController(74);
    source.SetValue(127);
    CMIDICCMessage message;
    // The callback runs inside the notification, so it checks that channel, controller and value
    // have all arrived before a listener is told.
    CEventCounter changed(message.GetChangedEvent(), [&] { EXPECT_EQ(message.GetData(), source.GetData()); });
    message.Set(source, false);
    EXPECT_EQ(changed.count, 1);
    message.Set(source, false);
    EXPECT_EQ(changed.count, 1);
    // The data is equal by now, so it is the force flag alone that raises the count from 1 to 2.
    message.Set(source, true);
    EXPECT_EQ(changed.count, 2);
    // Source and target are the same object here. The forced call must still return, keep the data
    // and notify.
    message.Set(message, true);
    EXPECT_EQ(changed.count, 3);
}

// The host binding collects a block's message in a stack copy on the streaming thread.
TEST(MIDICCMessage, CollectingAndPublishingAMessageAllocatesNothing) {
    CMIDICCMessage last;
    CEventCounter listener(last.GetChangedEvent());
    // Starts after the message and its listener exist, so their own set-up is not measured. The
    // block below ends before the count is read, which puts the destruction of the stack copy
    // inside the measured stretch.
    const OrvikTest::CAllocationCounter allocations;
    {
        CMIDICCMessage collected;
        collected.SetChannel(1);
        collected.SetController(7);
        collected.SetValue(100);
        last.Set(collected, true);
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(listener.count, 1);
}

TEST(MIDICCMessage, ReaderOnAnotherThreadSeesEveryMessageWhole) {
    // The two messages differ in all three fields, so a mixed read such as channel 16 with
    // controller 1 matches neither.
    CMIDICCMessage first;
    first.SetChannel(1);
    first.SetController(1);
    first.SetValue(1);
    CMIDICCMessage second;
    second.SetChannel(16);
    second.SetController(127);
    second.SetValue(127);
    CMIDICCMessage last;
    // Must come before the reader starts: a fresh 0/0/0 message equals neither state and would be
    // counted as torn.
    last.Set(first, true);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    std::thread reader([&] {
        while (!done.load()) {
            // One call fetches the three fields together; separate getters could fall on both
            // sides of a write.
            const SMIDICCMessageData seen = last.GetData();
            if (!(seen == first.GetData()) && !(seen == second.GetData()))
                ++torn;
            ++reads;
        }
    });
    // Rewrite until the reader has looked often enough (bounded, should it never get to run).
    for (int round = 0; round < 1000000 && reads.load() < 200000; ++round)
        last.Set(round % 2 == 0 ? second : first, true);
    // The reader loops until it sees this flag, so joining first would hang the test.
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}
