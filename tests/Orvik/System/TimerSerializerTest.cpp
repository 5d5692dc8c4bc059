// Tests of the timer serializer on a hand-driven provider: the 10 ms grid, the tick as greatest
// common divisor, registration while enabled, the order and rate of runs, and entries added or
// removed while the serializer walks them.
#include "Orvik/System/TimerSerializer.h"

#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using Orvik::Core::ICommand;
using Orvik::System::CTimerSerializer;
using OrvikTest::CFunctionCommand;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CTrackedCommand;

namespace {

// The tests drive a timer serializer by hand. The serializer registers itself as one command with
// the provider, so provider.TickAll() executes the serializer, which in turn runs the entries that
// are due, and commands made by Logger() append their names to log. Registration is checked
// through the provider's periods map, and order and rate through the text of log. The provider is
// declared before the serializer so that it is still there when the serializer's destructor
// unregisters.
class TimerSerializer : public testing::Test {
protected:
    // The period the serializer is registered with, or -1.
    int RegisteredTick() {
        // The map is keyed by ICommand pointers, so the serializer must be looked up through that
        // base; its own address need not be the same.
        auto found = provider.periods.find(static_cast<ICommand*>(&serializer));
        return found == provider.periods.end() ? -1 : found->second;
    }
    // A command that appends its name to the log.
    ICommand* Logger(const std::string& name) {
        // The lambda copies the name, because the argument may be a temporary that is gone before
        // the first tick.
        commands.emplace_back(new CFunctionCommand([this, name] { log += name; }));
        // The raw pointer stays valid while the vector grows, since growth moves the unique_ptrs
        // and not the commands.
        return commands.back().get();
    }

    CManualTimerProvider provider;
    CTimerSerializer serializer{&provider};
    std::string log;
    std::vector<std::unique_ptr<ICommand>> commands;
};

} // namespace

TEST_F(TimerSerializer, RoundsPeriodsUpToTheTenMillisecondGrid) {
    struct SCase {
        int periodMs;
        int registered;
    };
    // Zero and negative periods end at the smallest step, 10. The largest int cannot go up to
    // 2147483650 without overflowing, so it goes down to 2147483640, the last multiple of 10 that
    // fits.
    const SCase cases[] = {{25, 30}, {3, 10},  {10, 10}, {0, 10},
                           {-5, 10}, {40, 40}, {41, 50}, {2147483647, 2147483640}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.periodMs);
        CManualTimerProvider underlying;
        CTimerSerializer one(&underlying);
        CTrackedCommand::SCounts counts;
        CTrackedCommand command(counts);
        one.AddTimer(c.periodMs, &command);
        // With a single entry the tick equals that entry's rounded period. A missing registration
        // would read as 0 here, because operator[] inserts a zero, and no case expects 0.
        EXPECT_EQ(underlying.periods[static_cast<ICommand*>(&one)], c.registered);
    }
}

TEST_F(TimerSerializer, TicksAtTheGreatestCommonDivisorOfThePeriods) {
    struct SCase {
        std::initializer_list<int> periods;
        int tick;
    };
    // Rounding comes before the divisor: 25 and 45 become 30 and 50, which gives 10, where the raw
    // values would give 5. For 60, 90 and 150 the divisor goes from 30 to 30.
    const SCase cases[] = {{{30, 50}, 10}, {{40}, 40}, {{40, 60}, 20}, {{25, 45}, 10}, {{60, 90, 150}, 30}};
    for (const SCase& c : cases) {
        CManualTimerProvider underlying;
        CTimerSerializer one(&underlying);
        CTrackedCommand::SCounts counts;
        CTrackedCommand command(counts);
        // One command serves for all periods because each call adds an entry of its own. If a
        // later call replaced the earlier one, {40, 60} would tick at 60 instead of 20.
        for (int period : c.periods)
            one.AddTimer(period, &command);
        EXPECT_EQ(underlying.periods[static_cast<ICommand*>(&one)], c.tick);
    }
}

TEST_F(TimerSerializer, ReRegistersOnlyWhenTheTickChanges) {
    serializer.AddTimer(40, Logger("a"));
    const size_t calls = provider.calls.size();
    // The divisor of 40 and 80 is still 40, so the provider must see neither a remove nor an add.
    // The 60 that follows brings it down to 20 and forces a new registration.
    serializer.AddTimer(80, Logger("b"));
    EXPECT_EQ(provider.calls.size(), calls);
    serializer.AddTimer(60, Logger("c"));
    EXPECT_EQ(RegisteredTick(), 20);
}

TEST_F(TimerSerializer, RemovingTheLastEntryUnregistersAndAddingAgainRegistersTheNewPeriod) {
    ICommand* a = Logger("a");
    ICommand* b = Logger("b");
    serializer.AddTimer(30, a);
    serializer.AddTimer(50, b);
    EXPECT_EQ(RegisteredTick(), 10);
    // The tick is worked out again from what is left: 30 and 50 gave 10, and 30 alone gives 30.
    serializer.RemoveTimer(b, false);
    EXPECT_EQ(RegisteredTick(), 30);
    serializer.RemoveTimer(a, false);
    EXPECT_EQ(RegisteredTick(), -1);
    // The earlier removal passed false for deleteIt, so the command still exists and can be added
    // again.
    serializer.AddTimer(70, a);
    EXPECT_EQ(RegisteredTick(), 70);
}

TEST_F(TimerSerializer, DisabledSerializerKeepsItsEntriesButIsNotRegistered) {
    int changes = 0;
    CFunctionCommand onChange([&changes] { ++changes; });
    serializer.AddTimer(30, Logger("a"));
    serializer.GetEnabledChangedEvent().AddListener(&onChange);
    serializer.SetEnabled(false);
    EXPECT_FALSE(serializer.IsEnabled());
    EXPECT_EQ(RegisteredTick(), -1);
    serializer.AddTimer(20, Logger("b")); // the tick changes, but nothing registers
    EXPECT_EQ(RegisteredTick(), -1);
    // Repeating the current state is no change, so the listener's count stays at 1.
    serializer.SetEnabled(false);
    EXPECT_EQ(changes, 1);
    serializer.SetEnabled(true);
    // The divisor of 30 and 20, which shows that the entry added while disabled was counted.
    EXPECT_EQ(RegisteredTick(), 10);
    EXPECT_EQ(changes, 2);
    // The listener is a local that dies before the fixture's serializer, so it must be detached
    // here.
    serializer.GetEnabledChangedEvent().RemoveListener(&onChange);
}

TEST_F(TimerSerializer, RunsEachEntryEveryPeriodInOrderOfAddition) {
    serializer.AddTimer(30, Logger("a"));
    serializer.AddTimer(50, Logger("b"));
    serializer.AddTimer(10, Logger("c"));
    // The tick is 10, so "a" is due at each third tick, "b" at each fifth and "c" at each one.
    // Fifteen ticks reach the first point where all three meet, and there they run as "abc", in
    // order of addition and not of period.
    for (int tick = 1; tick <= 15; ++tick) {
        provider.TickAll();
        log += "|";
    }
    EXPECT_EQ(log, "c|c|ac|c|bc|ac|c|c|ac|bc|c|ac|c|c|abc|");
}

TEST_F(TimerSerializer, CommandAddedTwiceRunsOncePerEntry) {
    ICommand* a = Logger("a");
    serializer.AddTimer(10, a);
    serializer.AddTimer(10, a);
    provider.TickAll();
    EXPECT_EQ(log, "aa");
    // Takes out one of the two entries, so the next tick adds a single "a" to the two already
    // logged.
    serializer.RemoveTimer(a, false);
    provider.TickAll();
    EXPECT_EQ(log, "aaa");
}

TEST_F(TimerSerializer, ResetCountersStartsEveryPeriodAgain) {
    serializer.AddTimer(10, Logger("t")); // keeps the tick at 10
    serializer.AddTimer(30, Logger("a"));
    provider.TickAll();
    provider.TickAll();
    // "a" needs three ticks and has seen two. The reset makes it wait for three full ticks again,
    // so it comes last, after the third "t".
    serializer.ResetCounters();
    log.clear();
    for (int tick = 0; tick < 3; ++tick)
        provider.TickAll();
    EXPECT_EQ(log, "ttta"); // without the reset, "a" would have run at the first of these ticks
}

TEST_F(TimerSerializer, EntriesAddedDuringAWalkStartWithTheNextTick) {
    ICommand* late = Logger("late");
    bool added = false;
    // The flag limits the command to one addition; otherwise each tick would add another entry for
    // the same late command.
    commands.emplace_back(new CFunctionCommand([&] {
        log += "a";
        if (!added) {
            added = true;
            serializer.AddTimer(10, late);
        }
    }));
    serializer.AddTimer(10, commands.back().get());
    provider.TickAll();
    // The new entry's period equals the tick, yet the walk that was under way when it was added
    // must not reach it.
    EXPECT_EQ(log, "a");
    provider.TickAll();
    EXPECT_EQ(log, "aalate");
}

TEST_F(TimerSerializer, EntriesRemovedDuringAWalkDoNotRunAndMayDeleteThemselves) {
    ICommand* b = Logger("b");
    CTrackedCommand::SCounts selfCounts;
    ICommand* self = nullptr;
    // The lambda captures self by reference, so it sees the pointer assigned after construction,
    // and the null that RemoveTimer writes shows up in the test. Removing itself has to be its
    // last step, as the captures belong to the command being deleted.
    self = new CFunctionCommand([&] {
        log += "s";
        serializer.RemoveTimer(b, false);   // later in the list: skipped in this walk
        serializer.RemoveTimer(self, true); // this very command
    });
    serializer.AddTimer(10, self);
    serializer.AddTimer(10, b);
    serializer.AddTimer(10, Logger("c"));
    provider.TickAll();
    EXPECT_EQ(log, "sc");
    EXPECT_EQ(self, nullptr);
    // Only "c" still has an entry, so this tick adds one letter.
    provider.TickAll();
    EXPECT_EQ(log, "scc");
}

TEST_F(TimerSerializer, RemoveWithDeleteItDeletesTheCommandEvenWithoutAnEntry) {
    CTrackedCommand::SCounts counts;
    ICommand* command = new CTrackedCommand(counts);
    // The command was never added, but deleteIt still hands it over: it is deleted once and the
    // caller's pointer is set to null.
    serializer.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(counts.deletions, 1);
}

TEST_F(TimerSerializer, MovesItsRegistrationToAnotherProviderAndEndsUpEnabled) {
    serializer.AddTimer(20, Logger("a"));
    serializer.SetEnabled(false);
    CManualTimerProvider other;
    serializer.SetTimerProvider(&other);
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_EQ(RegisteredTick(), -1);
    EXPECT_EQ(other.periods[static_cast<ICommand*>(&serializer)], 20);
    // Moving back also detaches the serializer from the local provider, which is destroyed before
    // the fixture's serializer.
    serializer.SetTimerProvider(&provider);
    EXPECT_TRUE(other.periods.empty());
}

TEST(TimerSerializerLifetime, DestructionUnregistersFromTheProvider) {
    CManualTimerProvider provider;
    CTrackedCommand::SCounts counts;
    CTrackedCommand command(counts);
    {
        // The inner scope ends the serializer first, so the provider and the counts can be checked
        // afterwards. The command is not owned and must survive.
        CTimerSerializer serializer(&provider);
        serializer.AddTimer(20, &command);
        EXPECT_EQ(provider.periods.size(), 1u);
    }
    EXPECT_TRUE(provider.periods.empty());
    EXPECT_EQ(counts.deletions, 0);
}

TEST(TimerSerializerLifetime, WorksWithoutAProviderUntilOneIsSet) {
    CTimerSerializer serializer(nullptr);
    CTrackedCommand::SCounts counts;
    CTrackedCommand command(counts);
    serializer.AddTimer(20, &command);
    serializer.SetEnabled(false);
    CManualTimerProvider provider;
    // The entry added without a provider is registered now, and the earlier SetEnabled(false) does
    // not hold it back.
    serializer.SetTimerProvider(&provider);
    EXPECT_EQ(provider.periods[static_cast<ICommand*>(&serializer)], 20);
    ICommand* registered = &command;
    serializer.RemoveTimer(registered, false);
    EXPECT_TRUE(provider.periods.empty());
}
