// Tests of the asynchronous command: executions run later on the invoker's thread in order, those
// still queued when the command goes run nothing, and destroying it from another thread waits for
// an execution under way.
#include "Orvik/System/AsyncCommand.h"

#include "Orvik/System/MessageLoop.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Orvik;
using OrvikTest::CFunctionCommand;

// Records the thread of each run; a run may also be made to wait at a gate.
struct SRecorder {
    void Run() {
        threads.push_back(std::this_thread::get_id());
        started.Notify();
        if (gate != nullptr)
            gate->Pass();
        ended.store(true);
    }
    std::vector<std::thread::id> threads;
    OrvikTest::CCountSignal started;
    OrvikTest::CGate* gate = nullptr;
    std::atomic<bool> ended{false};
};

using CRecorderCommand = System::TAsyncCommand<SRecorder>;

// Waits until the loop has run everything posted before.
void Flush(System::CMessageLoop& loop) {
    ASSERT_TRUE(loop.InvokeSync(new CFunctionCommand([] {}), true));
}

TEST(AsyncCommandTest, EachExecutionRunsOnceLaterOnTheInvokersThread) {
    SRecorder recorder;
    System::CMessageLoop loop;
    CRecorderCommand command(&loop, &recorder, &SRecorder::Run);
    EXPECT_EQ(command.GetInvoker(), &loop);
    command.Execute();
    command.Execute();
    EXPECT_TRUE(recorder.threads.empty()); // the loop is not running yet
    ASSERT_TRUE(loop.Start());
    Flush(loop);
    ASSERT_EQ(recorder.threads.size(), 2u);
    EXPECT_NE(recorder.threads[0], std::this_thread::get_id());
    EXPECT_EQ(recorder.threads[0], recorder.threads[1]);
}

TEST(AsyncCommandTest, ExecutionsQueuedWhenTheCommandWentRunNothing) {
    SRecorder recorder;
    System::CMessageLoop loop;
    auto command = std::make_unique<CRecorderCommand>(&loop, &recorder, &SRecorder::Run);
    command->Execute();
    command->Execute();
    command.reset();
    ASSERT_TRUE(loop.Start());
    Flush(loop);
    EXPECT_TRUE(recorder.threads.empty());
}

TEST(AsyncCommandTest, WithoutAnInvokerAnExecutionDoesNothing) {
    SRecorder recorder;
    CRecorderCommand command(nullptr, &recorder, &SRecorder::Run);
    command.Execute();
    EXPECT_TRUE(recorder.threads.empty());
}

TEST(AsyncCommandTest, DestroyingFromAnotherThreadWaitsForTheExecutionUnderWay) {
    SRecorder recorder;
    OrvikTest::CGate gate;
    recorder.gate = &gate;
    System::CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    auto command = std::make_unique<CRecorderCommand>(&loop, &recorder, &SRecorder::Run);
    command->Execute();
    ASSERT_TRUE(recorder.started.WaitFor());
    bool endedWhenDestroyed = false;
    std::thread destroyer([&] {
        command.reset();
        endedWhenDestroyed = recorder.ended.load();
    });
    gate.Open();
    destroyer.join();
    EXPECT_TRUE(endedWhenDestroyed);
    Flush(loop);
}

} // namespace
