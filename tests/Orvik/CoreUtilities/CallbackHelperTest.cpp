// Tests of the callback helper: one listener subscribed for exactly the helper's life.
#include "Orvik/CoreUtilities/CallbackHelper.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::Core::CEventProvider;
using Orvik::CoreUtilities::CCallbackHelper;

namespace {

struct SCallbackHelperListener : Orvik::Core::ICommand {
    void Execute() override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(CallbackHelper, KeepsItsListenerSubscribedWhileItLives) {
    CEventProvider event;
    SCallbackHelperListener listener;
    SCallbackHelperListener earlier;
    event.AddListener(&earlier);
    {
        // Seen as an owner deletes it: through the helper's virtual destructor.
        std::unique_ptr<CCallbackHelper> helper = std::make_unique<CCallbackHelper>(&event, &listener);
        event.Notify();
        EXPECT_EQ(listener.calls, 1);
    }
    event.Notify();
    EXPECT_EQ(listener.calls, 1); // unsubscribed, not deleted (the listener is still usable)
    EXPECT_EQ(earlier.calls, 2);  // other listeners stay
    listener.Execute();
    EXPECT_EQ(listener.calls, 2);
    event.RemoveListener(&earlier);
}

TEST(CallbackHelper, NullEventOrListenerSubscribesNothing) {
    CEventProvider event;
    SCallbackHelperListener listener;
    {
        CCallbackHelper noEvent(nullptr, &listener);
        CCallbackHelper noListener(&event, nullptr);
        event.Notify();
    }
    EXPECT_EQ(listener.calls, 0);
}
