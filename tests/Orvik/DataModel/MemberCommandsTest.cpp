// Tests of the member commands made and registered in one step: a timer's tick and an event's
// listener, both owned by the caller.
#include "Orvik/DataModel/MemberCommands.h"

#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

namespace {

struct SMemberCommandsTarget {
    void Count() { ++count; }
    int count = 0;
};

} // namespace

TEST(MemberCommands, AddMemberTimerRegistersACommandOnTheMemberAndHandsItOver) {
    OrvikTest::CManualTimerProvider memberTimers;
    SMemberCommandsTarget target;
    Orvik::Core::ICommand* command =
        Orvik::DataModel::AddMemberTimer(memberTimers, 35, &target, &SMemberCommandsTarget::Count);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(memberTimers.periods.at(command), 35);
    memberTimers.TickAll();
    EXPECT_EQ(target.count, 1);
    memberTimers.RemoveTimer(command, true); // the caller's to delete (ASan's leak check)
    EXPECT_EQ(command, nullptr);
}

TEST(MemberCommands, AddMemberListenerSubscribesACommandOnTheMemberAndHandsItOver) {
    Orvik::Core::CEventProvider event;
    SMemberCommandsTarget target;
    Orvik::Core::ICommand* listener =
        Orvik::DataModel::AddMemberListener(event, &target, &SMemberCommandsTarget::Count);
    event.Notify();
    event.Notify();
    EXPECT_EQ(target.count, 2);
    event.ReleaseListener(listener, true);
    EXPECT_EQ(listener, nullptr);
    event.Notify();
    EXPECT_EQ(target.count, 2);
}
