// Tests of the plain enable state.
#include "Orvik/Core/Enable.h"

#include <gtest/gtest.h>

namespace {
struct SCounter : Orvik::Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};
} // namespace

TEST(Enable, AnnouncesOnlyRealChanges) {
    Orvik::Core::CEnable enable;
    EXPECT_TRUE(enable.IsEnabled());
    SCounter changed;
    enable.GetEnabledChangedEvent().AddListener(&changed);
    // The state starts enabled, so this call changes nothing and must stay silent.
    enable.SetEnabled(true);
    EXPECT_EQ(changed.count, 0);
    enable.SetEnabled(false);
    enable.SetEnabled(false);
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(changed.count, 1);
    // The counter is declared after the enable state and so destroyed before it; leaving the list
    // first keeps the event from holding a dangling pointer.
    enable.GetEnabledChangedEvent().RemoveListener(&changed);
    EXPECT_FALSE(Orvik::Core::CEnable(false).IsEnabled());
}
