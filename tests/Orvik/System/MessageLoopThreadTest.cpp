// Tests of the message loop thread: it runs from construction on, its commands run on a thread of
// its own, and its destruction ends that thread.
#include "Orvik/System/MessageLoopThread.h"

#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using Orvik::System::CMessageLoopThread;
using OrvikTest::CFunctionCommand;

TEST(MessageLoopThread, RunsCommandsOnItsOwnThreadFromConstructionOn) {
    CMessageLoopThread loop;
    EXPECT_TRUE(loop.IsActive());
    std::thread::id ranOn;
    EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand([&ranOn] { ranOn = std::this_thread::get_id(); }), true));
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(MessageLoopThread, DestructionEndsTheThreadAfterTheCommandUnderWay) {
    auto loop = std::make_unique<CMessageLoopThread>();
    OrvikTest::CGate gate;
    OrvikTest::CCountSignal started;
    std::atomic<bool> finished{false};
    loop->InvokeAsync(new CFunctionCommand([&] {
                          started.Notify();
                          gate.Pass();
                          finished.store(true);
                      }),
                      true);
    ASSERT_TRUE(started.WaitFor());
    std::thread opener([&gate] { gate.Open(); });
    loop.reset(); // waits for the running command, then for the thread
    EXPECT_TRUE(finished.load());
    opener.join();
}
